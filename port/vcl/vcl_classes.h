// TObject, TComponent (ownership, names), streams and TStringList.
#ifndef VX_VCL_CLASSES_H
#define VX_VCL_CLASSES_H

#include <memory>
#include <vector>

#include "vcl_sysutils.h"
#include "vcl_types.h"
#include "vxwin.h"

class TObject {
public:
    virtual ~TObject() = default;
    virtual String ClassName() const { return "TObject"; }
};

class TFormReader;
struct TPropArgs;

// A component owns the components created with it as owner and deletes
// them (last first) when it is deleted. Names are unique among the
// components of one owner and compare without regard to case.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;
    String ClassName() const override { return "TComponent"; }

    TComponent *GetOwner() const { return Owner; }
    const String &GetName() const { return Name; }
    // EInvalidOperation when the owner already has a component of this name.
    void SetName(const String &name);
    int GetComponentCount() const { return (int)Components.size(); }
    TComponent *GetComponent(int index) const;
    TComponent *FindComponent(const String &name) const;
    void InsertComponent(TComponent *c);
    void RemoveComponent(TComponent *c);
    // True from the start of its deletion (set on the owned ones as well):
    // the layer fires no event of a component that is being deleted.
    bool IsDestroying() const { return Destroying; }
    // True while its form's definition is being read: no change
    // notifications then.
    bool IsLoading() const { return Loading; }
    void SetLoading(bool v) { Loading = v; }

    // A property as text, as the UI script reads it; false when the
    // component has no such property.
    virtual bool GetPropText(const String &prop, String &value) const;
    // Sets a property from a definition's words; false when there is no
    // such property (the reader reports it). Throws EReadError on a bad value.
    virtual bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader);
    // Called once the whole definition of its form is read.
    virtual void Loaded() {}

    // A token that is null once this component is deleted: what the layer
    // keeps across handlers (timers, deferred clicks, modal runs) holds it.
    std::shared_ptr<TComponent *> Alive() const { return Self; }

protected:
    void MarkDestroying();

private:
    TComponent *Owner = nullptr;
    String Name;
    std::vector<TComponent *> Components;
    bool Destroying = false;
    bool Loading = false;
    std::shared_ptr<TComponent *> Self;
};

// A pointer to a component that reads null once the component is gone.
template <class T> class TWeak {
public:
    TWeak() = default;
    TWeak(T *c) { *this = c; }
    TWeak &operator=(T *c) {
        Token = c ? c->Alive() : nullptr;
        return *this;
    }
    T *Get() const { return Token && *Token ? static_cast<T *>(*Token) : nullptr; }
    T *operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<TComponent *> Token;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    virtual long long Read(void *buffer, long long count) = 0;
    virtual long long Seek(long long offset, TSeekOrigin origin) = 0;
    long long GetSize();
    long long GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(long long p) { Seek(p, soBeginning); }
};

// A stream over memory it owns.
class TMemoryStream : public TStream {
public:
    long long Read(void *buffer, long long count) override;
    long long Seek(long long offset, TSeekOrigin origin) override;
    long long Write(const void *buffer, long long count);
    const void *GetMemory() const { return Data.data(); }
    void Clear();

private:
    std::vector<unsigned char> Data;
    long long Pos = 0;
};

// The data of an embedded resource, read-only; EResNotFound
// "Resource NAME not found" when the module has none of that name and type.
class TResourceStream : public TStream {
public:
    TResourceStream(HINSTANCE Instance, const String &ResName, const char *ResType);
    long long Read(void *buffer, long long count) override;
    long long Seek(long long offset, TSeekOrigin origin) override;
    const void *GetMemory() const { return Data; }

private:
    const unsigned char *Data = nullptr;
    long long Size = 0, Pos = 0;
};

// A list of texts; "name=value" entries are read and written through the
// name, which compares without regard to case unless CaseSensitive.
class TStringList : public TObject {
public:
    String ClassName() const override { return "TStringList"; }
    int GetCount() const { return (int)Items.size(); }
    int Add(const String &s);
    void Insert(int index, const String &s);
    void Delete(int index);
    void Clear() { Items.clear(); }
    // Strings[i]; EStringListError "List index out of bounds (%d)".
    const String &GetString(int index) const;
    void SetString(int index, const String &s);
    String &operator[](int index);
    int IndexOf(const String &s) const;
    int IndexOfName(const String &name) const;
    String GetName(int index) const;
    String GetValueFromIndex(int index) const;
    String GetValue(const String &name) const;
    // An empty value deletes the entry; a new name is appended.
    void SetValue(const String &name, const String &value);
    // Entries joined by line feeds, each ended by one.
    String GetText() const;
    void SetText(const String &text);
    bool GetCaseSensitive() const { return CaseSensitive; }
    void SetCaseSensitive(bool v) { CaseSensitive = v; }

private:
    bool Same(const String &a, const String &b) const;
    void Check(int index) const;
    std::vector<String> Items;
    bool CaseSensitive = false;
};

#endif
