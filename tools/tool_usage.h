// What the tools' command lines have in common: the help option, the
// refusal of bad usage, and a whole number within bounds.
#ifndef VX_TOOLS_TOOL_USAGE_H
#define VX_TOOLS_TOOL_USAGE_H

#include <stdio.h>

// Writes a tool's usage text to the stream.
typedef void (*TUsage)(FILE *to);

// -h or --help: the usage text on standard output and status 0.
bool IsHelpOption(const char *arg);

// "TOOL: " and the message, then the usage text, on standard error;
// returns 2, the status of bad usage.
int BadUsage(const char *tool, TUsage usage, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// text as a whole decimal number from lo to hi.
bool ParseBounded(const char *text, long lo, long hi, long *out);

#endif
