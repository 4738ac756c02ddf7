// Realistic device documents of both families for the reader tests.
#ifndef XMLREAD_DOCS_H
#define XMLREAD_DOCS_H

#include <string>

namespace sdktest {

// values.xml of a first-family device (model 3): 2 inputs, 1 output, 3 sensors.
std::string VelmoraValuesXml();
// setup.xml of the same device: 3 trap destinations, 2 access entries.
std::string VelmoraSetupXml();
// values.xml of a second-family device (model 15): 4 inputs, 2 outputs, 1 sensor.
std::string KorvaneValuesXml();
// setup.xml of that device: 5 trap destinations (one more than the record holds).
std::string KorvaneSetupXml();

} // namespace sdktest

#endif
