// Ready-made setup snippets of the XML object layer's small setup changes.
// Every number is written without the process locale: ids and values as
// unsigned 32-bit decimals, floats with one decimal and a '.' point.
#ifndef IOXML_SNIPPET_H
#define IOXML_SNIPPET_H

#include <string>

namespace vxlapi {

// Each builder writes the whole text into `out` and returns 0, or returns -1
// (out emptied) when memory for the text cannot be had.
int IoXmlOutputSnippet(int id, int value, std::string &out);
int IoXmlSensorLimitsSnippet(int id, float min, float max, std::string &out);
int IoXmlNameSnippet(int id, const std::string &name, std::string &out);
int IoXmlCalibrationSnippet(int id, float calib, std::string &out);

// Pieces of the snippets, exposed for their tests.
void IoXmlAppendUnsigned(std::string &out, int value);
void IoXmlAppendOneDecimal(std::string &out, float value);
void IoXmlAppendEscaped(std::string &out, const std::string &text);

} // namespace vxlapi

#endif
