// SPDX-License-Identifier: MIT
// Every failure in the game is raised as a TarnError carrying one message.
// The entry point catches them once, logs the message and shuts down.
#pragma once

#include <stdexcept>
#include <string>

class TarnError : public std::runtime_error {
public:
    explicit TarnError(const std::string& message) : std::runtime_error(message) {}
};

// The quit request (window closed, Escape held). It travels the same road as
// any other error, but callers that must tell it apart can catch it first.
class TarnQuit : public TarnError {
public:
    TarnQuit() : TarnError("dTarn system quit.") {}
};
