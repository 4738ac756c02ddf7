/*
 * Tests, reports and converts command-line text without ending the process, so the caller acts on
 * each result.
 */
#include "tool_usage.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

bool IsHelpOption(const char *arg) {
    return strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0;
}

int BadUsage(const char *tool, TUsage usage, const char *format, ...) {
    fprintf(stderr, "%s: ", tool);
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
    usage(stderr);
    return 2;
}

bool ParseBounded(const char *text, long lo, long hi, long *out) {
    char *end = nullptr;
    long n = strtol(text, &end, 10);
    // Empty text fails on end == text and "12x" on the leftover x; *out then keeps its value.
    if (end == text || *end != '\0' || n < lo || n > hi) return false;
    *out = n;
    return true;
}
