// GetSprintfResultLen: an estimate of the length a printf format will produce,
// walked over the format and its arguments.
#pragma once

#include <cstdarg>
#include <cstdint>

uint32_t GetSprintfResultLen(const char* format, va_list arguments);
