// Documents shared by the XML library's tests.
#ifndef XML_FIXTURES_H
#define XML_FIXTURES_H

#include <string>

namespace xmltest {

// The serialiser's text for an all-empty setup with every count 0.
extern const char kEmptySetupXml[];
// A device's values.xml: prefixed root with namespace attributes, three
// inputs, two outputs, three sensors, entities and non-ASCII text.
extern const char kValuesXml[];
// A device's setup.xml: prefixed root, inputs, outputs, sensors, traps,
// users and a group.
extern const char kSetupXml[];

} // namespace xmltest

#endif
