#include "ioxml_snippet.h"
#include "vx_xmltext.h"

#include <stdint.h>

#include <charconv>
#include <new>

namespace vxlapi {

namespace {

// The one entry of the temperature-range list, and the id ranges of the
// binary inputs and outputs; every other id is a sensor.
const int TempRangeId = 65;
const int FirstInputId = 1, LastInputId = 64;
const int FirstOutputId = 151, LastOutputId = 214;

} // namespace

void IoXmlAppendUnsigned(std::string &out, int value) {
    char buf[16];
    // A negative id goes out as its 32-bit unsigned value, as "%u" writes it.
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(value));
    out.append(buf, r.ptr);
}

void IoXmlAppendOneDecimal(std::string &out, float value) {
    // Large enough for every finite double in fixed notation (309 digits).
    char buf[400];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                           std::chars_format::fixed, 1);
    if (r.ec != std::errc()) {
        out.append("nan");
        return;
    }
    out.append(buf, r.ptr);
}

void IoXmlAppendEscaped(std::string &out, const std::string &text) {
    for (char c : text) {
        const char *ref = vx_xml_char_ref(c);
        if (ref)
            out.append(ref);
        else
            out.push_back(c);
    }
}

int IoXmlOutputSnippet(int id, int value, std::string &out) {
    try {
        out.clear();
        out.append("<Root><BinaryOutSet><Entry><ID>");
        IoXmlAppendUnsigned(out, id);
        out.append("</ID><Value>");
        IoXmlAppendUnsigned(out, value);
        out.append("</Value></Entry></BinaryOutSet></Root>");
        return 0;
    } catch (const std::bad_alloc &) {
        out.clear();
        return -1;
    }
}

int IoXmlSensorLimitsSnippet(int id, float min, float max, std::string &out) {
    try {
        out.clear();
        if (id == TempRangeId)
            out.append("<Root><TempRangeSet><Entry><Idx>1</Idx><ID>");
        else
            out.append("<Root><SenSet><Entry><ID>");
        IoXmlAppendUnsigned(out, id);
        out.append("</ID><Min>");
        IoXmlAppendOneDecimal(out, min);
        out.append("</Min><Max>");
        IoXmlAppendOneDecimal(out, max);
        out.append(id == TempRangeId ? "</Max></Entry></TempRangeSet></Root>"
                                     : "</Max></Entry></SenSet></Root>");
        return 0;
    } catch (const std::bad_alloc &) {
        out.clear();
        return -1;
    }
}

int IoXmlNameSnippet(int id, const std::string &name, std::string &out) {
    try {
        out.clear();
        const char *group = "SenSet";
        if (id >= FirstInputId && id <= LastInputId)
            group = "BinaryInSet";
        else if (id >= FirstOutputId && id <= LastOutputId)
            group = "BinaryOutSet";
        else if (id == TempRangeId)
            group = "TempRangeSet";
        out.append("<Root><").append(group).append("><Entry>");
        if (id == TempRangeId) out.append("<Idx>1</Idx>");
        out.append("<ID>");
        IoXmlAppendUnsigned(out, id);
        out.append("</ID><Name>");
        IoXmlAppendEscaped(out, name);
        out.append("</Name></Entry></").append(group).append("></Root>");
        return 0;
    } catch (const std::bad_alloc &) {
        out.clear();
        return -1;
    }
}

int IoXmlCalibrationSnippet(int id, float calib, std::string &out) {
    try {
        out.clear();
        if (id == TempRangeId)
            out.append("<Root><TempRangeSet><Entry><Idx>1</Idx><ID>");
        else
            out.append("<Root><SenSet><Entry><ID>");
        IoXmlAppendUnsigned(out, id);
        out.append("</ID><Calib>");
        IoXmlAppendOneDecimal(out, calib);
        out.append(id == TempRangeId ? "</Calib></Entry></TempRangeSet></Root>"
                                     : "</Calib></Entry></SenSet></Root>");
        return 0;
    } catch (const std::bad_alloc &) {
        out.clear();
        return -1;
    }
}

} // namespace vxlapi
