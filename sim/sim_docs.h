/* The XML documents a simulated device serves, made from its state. */
#ifndef VXSIM_SIM_DOCS_H
#define VXSIM_SIM_DOCS_H

#include "vxsim.h"

#include <string>

namespace vxsim {
namespace docs {

/* The model text of a 5-bit device type code, as the devices name themselves. */
const char *model_text(int type_code);

/* The model a device shows: option 3 of an extended device, else the table. */
std::string model_of(const DeviceConfig &c);

/* Ampersand, less-than and greater-than as entity references. */
std::string escape(const std::string &text);

/* Predefined entities and numeric character references decoded (UTF-8);
   anything else is kept as it is. */
std::string unescape(const std::string &text);

/* The generated documents (the configuration's own text when it has one). */
std::string values_xml(const DeviceConfig &c);
std::string setup_xml(const DeviceConfig &c);

/* The text of Root/Network/Name in a posted setup document, decoded;
   false when the document has none. */
bool posted_name(const std::string &body, std::string *name);

} // namespace docs
} // namespace vxsim

#endif
