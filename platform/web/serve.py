#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser build's folder on localhost.

A file the build also wrote gzip-compressed (NAME.gz beside NAME) goes out
as that compressed copy, with Content-Encoding: gzip, to every browser that
accepts gzip; the browser unpacks it itself. Everything else goes out as
stored.

    serve.py DIR [--port N] [--quiet]

Port 0 takes a free port; the first line printed names the address.
"""
import argparse
import email.utils
import http.server
import os
import sys


def accepts_gzip(header):
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() not in ("gzip", "*"):
            continue
        q = params.strip().lower().replace(" ", "")
        if q in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            return False
        return True
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if not (os.path.isfile(path) and os.path.isfile(packed)
                and accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        f = open(packed, "rb")
        try:
            st = os.fstat(f.fileno())
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on localhost.")
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    directory = os.path.abspath(args.dir)

    class Bound(Handler):
        quiet = args.quiet

        def __init__(self, *a, **kw):
            super().__init__(*a, directory=directory, **kw)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Bound)
    port = server.server_address[1]
    print(f"Serving {directory} on http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
