// Reader classes: turn one parsed device document into TXmlGlobal.
#ifndef XMLREAD_READERS_H
#define XMLREAD_READERS_H

#include <stdint.h>

#include "vxxml.h"
#include "xmlread_global.h"

namespace vxlapi {

class TIoXmlValuesEventArgs;
class TIoXmlSetupEventArgs;

// The two buffers a reader can stand on: the parsed values and setup documents.
typedef vxxml_values_t TValuesXmlBuffer;
typedef vxxml_setup_t TSetupXmlBuffer;

// What belongs to each buffer: its counts and the event that delivers it.
template <class Buffer> struct TXmlBufferTraits;
template <> struct TXmlBufferTraits<TValuesXmlBuffer> {
    typedef vxxml_values_count_t Counts;
    typedef TIoXmlValuesEventArgs Args;
};
template <> struct TXmlBufferTraits<TSetupXmlBuffer> {
    typedef vxxml_setup_count_t Counts;
    typedef TIoXmlSetupEventArgs Args;
};

// Family code of a model number: 0 first family, 1 second family, 3 for 33,
// 2 for any other number.
uint8_t XmlFamilyOfModel(int32_t model);

// Reads the elements that both documents share. Data and Counts point into
// the connection's parse cache and are not owned: a reader is built and used
// inside the handler of the event that delivered the document.
template <class Buffer> class TValuesXml {
public:
    typedef typename TXmlBufferTraits<Buffer>::Counts TCounts;
    typedef typename TXmlBufferTraits<Buffer>::Args TArgs;

    explicit TValuesXml(const TArgs &args);
    TValuesXml(Buffer *data, TCounts *counts, const char *host, int32_t port);
    virtual ~TValuesXml() {}

    virtual void GetDeviceInfo(TXmlGlobal &out);
    uint8_t GetFamily();

    Buffer *Data;
    TCounts *Counts;
    char Host[16];
    int32_t Port;
};

// Reads a whole setup document.
template <class Buffer> class TSetupXml : public TValuesXml<Buffer> {
public:
    typedef typename TValuesXml<Buffer>::TCounts TCounts;
    typedef typename TValuesXml<Buffer>::TArgs TArgs;

    explicit TSetupXml(const TArgs &args);
    TSetupXml(Buffer *data, TCounts *counts, const char *host, int32_t port)
        : TValuesXml<Buffer>(data, counts, host, port) {}

    void GetDeviceInfo(TXmlGlobal &out) override;
};

// Built in xmlread_readers.cpp for these buffers only; the constructors
// from event arguments in xmlread_args.cpp.
extern template class TValuesXml<TValuesXmlBuffer>;
extern template class TValuesXml<TSetupXmlBuffer>;
extern template class TSetupXml<TSetupXmlBuffer>;

} // namespace vxlapi

#endif
