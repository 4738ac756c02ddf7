// Readers built from the arguments of the event that delivered the document.
#include "ioxml_args.h"
#include "xmlread_readers.h"

namespace vxlapi {

namespace {

vxxml_values_t *DocumentOf(const TIoXmlValuesEventArgs &args) {
    return args.Values;
}
vxxml_setup_t *DocumentOf(const TIoXmlSetupEventArgs &args) {
    return args.Setup;
}

} // namespace

// The four fields after Sender are copied as one group; a setup event's
// Request is not kept.
template <class Buffer>
TValuesXml<Buffer>::TValuesXml(const TArgs &args)
    : TValuesXml(DocumentOf(args), args.Counts, args.Host, args.Port) {}

template <class Buffer>
TSetupXml<Buffer>::TSetupXml(const TArgs &args) : TValuesXml<Buffer>(args) {}

template TValuesXml<TValuesXmlBuffer>::TValuesXml(const TIoXmlValuesEventArgs &);
template TValuesXml<TSetupXmlBuffer>::TValuesXml(const TIoXmlSetupEventArgs &);
template TSetupXml<TSetupXmlBuffer>::TSetupXml(const TIoXmlSetupEventArgs &);

} // namespace vxlapi
