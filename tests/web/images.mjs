// SPDX-License-Identifier: MIT
// The few image operations the browser test needs, on {width, height, rgb}
// with rgb a Buffer of 3 bytes a pixel, top row first: reading Chromium's
// PNG screenshots and the desktop game's 24-bit BMP screenshots, and
// counting the pixels where two images differ.
import zlib from 'node:zlib';

export function readPng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0, depth = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colourType = body[9];
      if (body[12] !== 0) throw new Error('interlaced PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (depth !== 8 || !channels) throw new Error(`PNG of colour type ${colourType}, depth ${depth}`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = rows[i * channels + k];
  return { width, height, rgb };
}

export function readBmp(buffer) {
  if (buffer.toString('ascii', 0, 2) !== 'BM') throw new Error('not a BMP');
  const dataAt = buffer.readUInt32LE(10);
  const width = buffer.readInt32LE(18);
  const rawHeight = buffer.readInt32LE(22);
  if (buffer.readUInt16LE(28) !== 24) throw new Error('not a 24-bit BMP');
  const height = Math.abs(rawHeight);
  const stride = (width * 3 + 3) & ~3;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = dataAt + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) rgb[(y * width + x) * 3 + k] = buffer[row + x * 3 + 2 - k];
  }
  return { width, height, rgb };
}

// Pixels of the region (whole image by default) where some channel differs
// by more than tolerance.
export function differingPixels(a, b, tolerance, region) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const { x = 0, y = 0, w = a.width, h = a.height } = region || {};
  let count = 0;
  for (let j = y; j < y + h; ++j)
    for (let i = x; i < x + w; ++i) {
      const at = (j * a.width + i) * 3;
      for (let k = 0; k < 3; ++k)
        if (Math.abs(a.rgb[at + k] - b.rgb[at + k]) > tolerance) {
          ++count;
          break;
        }
    }
  return count;
}
