// The type-library text: one statement a line, "#" to the end of a line is
// a comment. See port/com/README.md for the format.
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "tlb_model.h"

namespace vxtlb {

namespace {

// Turns the library text into a Library, line by line. ParseLibrary cuts the text at line ends and
// hands each line to Parser::Line, which splits it into tokens and picks the statement by its
// state: first the library line, then a type header, then members until "end". Type names are kept
// as text while lines are read and become indexes in Finish, so a type may be used before it is
// declared. The first failure ends the parse with its reason in why, and the Library may then be
// partly filled.
struct Token {
    enum Kind { Word, Text, Guid, Punct, End } K = End;
    std::string S;
};

// Splits one line into tokens; false on a bad quoted text or GUID.
bool Tokenize(const std::string &line, std::vector<Token> *out, std::string *why) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t;
            t.K = Token::Text;
            // A backslash drops out and the character after it is taken as it stands, so \" puts a
            // quote into the text and \n yields a plain n. A "#" in here starts no comment.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.S += line[i];
            }
            if (i >= line.size()) {
                *why = "unterminated text";
                return false;
            }
            ++i;
            out->push_back(t);
        } else if (c == '{') {
            size_t e = line.find('}', i);
            if (e == std::string::npos) {
                *why = "unterminated GUID";
                return false;
            }
            // The braces stay in the token because ParseGuid counts them.
            out->push_back(Token{Token::Guid, line.substr(i, e - i + 1)});
            i = e + 1;
        } else if (strchr("()[],*=", c) != nullptr) {
            // strchr also finds the zero byte, but ParseLibrary refuses a line holding one before
            // it gets here.
            out->push_back(Token{Token::Punct, std::string(1, c)});
            ++i;
        } else {
            // The first character is known to be none of the stop characters, so a word has at
            // least one character and the outer loop moves on. "A=-5" gives the tokens A, = and
            // -5.
            size_t s = i;
            while (i < line.size() && strchr(" \t\r#\"{()[],*=", line[i]) == nullptr) ++i;
            out->push_back(Token{Token::Word, line.substr(s, i - s)});
        }
    }
    return true;
}

// The 38 characters are 32 hex digits, four dashes and two braces. Eleven conversions are wanted;
// a twelfth, into tail, would mean text after the closing brace. g is written only after the
// checks pass.
bool ParseGuid(const std::string &text, GUID *g) {
    unsigned d1, d2, d3, b[8];
    char tail;
    if (text.size() != 38 ||
        sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%c", &d1, &d2, &d3, &b[0],
               &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &tail) != 11)
        return false;
    g->Data1 = d1;
    g->Data2 = (uint16_t)d2;
    g->Data3 = (uint16_t)d3;
    for (int i = 0; i < 8; ++i) g->Data4[i] = (uint8_t)b[i];
    return true;
}

// Base 0 lets the prefix decide: "16", "0x10" and "020" all give 16. The whole word must be used
// up, so "12a" fails. A value too large for long long comes back clamped to its limit, which the
// range checks of the callers refuse.
bool ParseNumber(const std::string &text, long long *out) {
    if (text.empty()) return false;
    char *end = nullptr;
    long long v = strtoll(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0') return false;
    *out = v;
    return true;
}

struct BaseType {
    const char *Name;
    VARTYPE Vt;
};
// Matched with regard to case, unlike the names of declared types. A word found here is not looked
// up among the library's types.
const BaseType BaseTypes[] = {
    {"long", VT_I4},
    {"int", VT_INT},
    {"short", VT_I2},
    {"byte", VT_UI1},
    {"unsigned", VT_UI4},
    {"double", VT_R8},
    {"float", VT_R4},
    {"BSTR", VT_BSTR},
    {"VARIANT_BOOL", VT_BOOL},
    {"VARIANT", VT_VARIANT},
    {"HRESULT", VT_HRESULT},
    {"SCODE", VT_ERROR},
    {"IDispatch", VT_DISPATCH},
    {"IUnknown", VT_UNKNOWN},
    {"void", VT_VOID},
    {"DATE", VT_DATE},
};

// HaveLibrary and Current carry over from line to line and decide which statement may come next,
// while Toks and Pos are reset for each line. Lib and Why are borrowed and must outlive the
// parser.
class Parser {
public:
    Parser(Library *lib, std::string *why) : Lib(lib), Why(why) {}

    bool Line(const std::string &text, size_t lineno) {
        LineNo = lineno;
        Toks.clear();
        Pos = 0;
        std::string w;
        if (!Tokenize(text, &Toks, &w)) return Fail(w);
        if (Toks.empty()) return true;
        // The End token closes the line. Pos advances only over a token already found to be of
        // another kind, so it never passes this one and Peek needs no bounds check.
        Toks.push_back(Token());
        if (!HaveLibrary) return LibraryLine();
        if (Current == nullptr) return TypeHeader();
        // Tested before the member rules, so an enum cannot have a constant spelled exactly "end".
        if (IsWord("end")) {
            ++Pos;
            Current = nullptr;
            return AtEnd();
        }
        switch (Current->Kind) {
        case TKIND_ENUM:
            return EnumMember();
        case TKIND_COCLASS:
            return CoclassMember();
        default:
            return FuncMember();
        }
    }

    // Needed once after the last line, because a type left open and names that match nothing are
    // noticed only here.
    bool Finish() {
        if (!HaveLibrary) return Fail("no library statement");
        if (Current != nullptr) return Fail("\"end\" missing for " + Current->Name);
        return Resolve();
    }

private:
    Library *Lib;
    std::string *Why;
    size_t LineNo = 0;
    std::vector<Token> Toks;
    size_t Pos = 0;
    bool HaveLibrary = false;
    // Points into Lib->Types, where a push_back can move the elements. It stays valid because
    // TypeHeader, which adds types, runs only while it is null.
    Type *Current = nullptr;

    // Returns false so that callers can return the call itself. A later call replaces the earlier
    // reason: "version" with nothing after it first sets "version expected", then ends as "version
    // M.m expected".
    bool Fail(const std::string &reason) {
        char buf[32];
        snprintf(buf, sizeof buf, "line %zu: ", LineNo);
        *Why = buf + reason;
        return false;
    }
    const Token &Peek() const { return Toks[Pos]; }
    bool IsWord(const char *w) const { return Peek().K == Token::Word && Peek().S == w; }
    bool IsPunct(char c) const { return Peek().K == Token::Punct && Peek().S[0] == c; }
    bool AtEnd() {
        if (Peek().K != Token::End) return Fail("unexpected \"" + Peek().S + "\"");
        return true;
    }
    bool TakeWord(std::string *out, const char *what) {
        if (Peek().K != Token::Word) return Fail(std::string(what) + " expected");
        *out = Toks[Pos++].S;
        return true;
    }
    // A name of the library, a type, a member or a parameter: an identifier,
    // so that it reads back the same through a BSTR and a lookup finds it.
    static bool IsIdentifier(const std::string &w) {
        if (w.empty() || (w[0] >= '0' && w[0] <= '9')) return false;
        for (char c : w)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_'))
                return false;
        return true;
    }
    bool TakeName(std::string *out, const char *what) {
        if (!TakeWord(out, what)) return false;
        if (!IsIdentifier(*out))
            return Fail(std::string(what) + " \"" + *out + "\" is no identifier");
        return true;
    }
    bool TakeGuid(GUID *g) {
        if (Peek().K != Token::Guid || !ParseGuid(Peek().S, g)) return Fail("GUID expected");
        ++Pos;
        return true;
    }
    bool TakeText(std::string *out) {
        if (Peek().K != Token::Text) return Fail("quoted text expected");
        *out = Toks[Pos++].S;
        return true;
    }
    bool TakePunct(char c) {
        if (!IsPunct(c)) return Fail(std::string("\"") + c + "\" expected");
        ++Pos;
        return true;
    }

    // The GUID must follow the name at once. The attributes after it come in any order, and a
    // repeated one overrides the earlier; with none given, the version stays 1.0 and the locale 0.
    bool LibraryLine() {
        if (!IsWord("library")) return Fail("the text must start with \"library\"");
        ++Pos;
        if (!TakeName(&Lib->Name, "library name") || !TakeGuid(&Lib->Guid)) return false;
        while (Peek().K != Token::End) {
            std::string w;
            if (!TakeWord(&w, "library attribute")) return false;
            if (w == "version") {
                std::string v;
                unsigned maj, min;
                char tail;
                // The numbers are decimal, so "1.10" is minor version ten. "1.2.3" fills tail as
                // well and is refused.
                if (!TakeWord(&v, "version") ||
                    sscanf(v.c_str(), "%u.%u%c", &maj, &min, &tail) != 2 || maj > 0xFFFF ||
                    min > 0xFFFF)
                    return Fail("version M.m expected");
                Lib->Major = (WORD)maj;
                Lib->Minor = (WORD)min;
            } else if (w == "lcid") {
                std::string v;
                long long n;
                if (!TakeWord(&v, "locale") || !ParseNumber(v, &n) || n < 0 || n > 0xFFFFFFFFLL)
                    return Fail("locale number expected");
                Lib->Lcid = (LCID)n;
            } else if (w == "help") {
                if (!TakeText(&Lib->Help)) return false;
            } else {
                return Fail("unknown library attribute \"" + w + "\"");
            }
        }
        HaveLibrary = true;
        return true;
    }

    bool TypeHeader() {
        std::string kind, name;
        if (!TakeWord(&kind, "type kind")) return false;
        Type t;
        if (kind == "enum")
            t.Kind = TKIND_ENUM;
        else if (kind == "interface")
            t.Kind = TKIND_INTERFACE;
        else if (kind == "dispinterface")
            t.Kind = TKIND_DISPATCH;
        else if (kind == "coclass")
            t.Kind = TKIND_COCLASS;
        else
            return Fail("\"enum\", \"interface\", \"dispinterface\" or \"coclass\" expected");
        if (!TakeName(&t.Name, "type name")) return false;
        // Compared without regard to case, as later lookups are; with both IFoo and ifoo declared,
        // a reference could not tell them apart.
        for (const Type &o : Lib->Types)
            if (SameName(o.Name, t.Name)) return Fail("type " + t.Name + " declared twice");
        // Only an enum may leave the GUID out; its Guid then stays all zero.
        if (Peek().K == Token::Guid) {
            if (!TakeGuid(&t.Guid)) return false;
        } else if (t.Kind != TKIND_ENUM) {
            return Fail("GUID expected");
        }
        if (t.Kind == TKIND_DISPATCH) t.Flags |= TYPEFLAG_FDISPATCHABLE;
        while (Peek().K != Token::End) {
            std::string w;
            if (!TakeWord(&w, "type attribute")) return false;
            if (w == "help") {
                if (!TakeText(&t.Help)) return false;
            } else if (w == "dual" && t.Kind == TKIND_INTERFACE) {
                // Seen through IDispatch as a dispatch interface.
                t.Kind = TKIND_DISPATCH;
                // TYPEFLAG_FDUAL is what still tells this type from a pure dispinterface, and
                // FuncMember chooses the return type by it. As Kind has changed, a second "dual"
                // on the line is refused as unknown.
                t.Flags |= TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
            } else if (w == "oleautomation" && t.Kind != TKIND_ENUM && t.Kind != TKIND_COCLASS) {
                t.Flags |= TYPEFLAG_FOLEAUTOMATION;
            } else if (w == "hidden") {
                t.Flags |= TYPEFLAG_FHIDDEN;
            } else if (w == "nonextensible") {
                t.Flags |= TYPEFLAG_FNONEXTENSIBLE;
            } else if (w == "creatable" && t.Kind == TKIND_COCLASS) {
                t.Flags |= TYPEFLAG_FCANCREATE;
            } else if (w == "noncreatable" && t.Kind == TKIND_COCLASS) {
                // Of "creatable" and "noncreatable" the later one wins; with neither, the flag
                // stays off.
                t.Flags &= (WORD)~TYPEFLAG_FCANCREATE;
            } else {
                return Fail("unknown attribute \"" + w + "\" for " + kind);
            }
        }
        // Added only after the whole header is accepted; the lines that follow then fill it
        // through Current.
        Lib->Types.push_back(std::move(t));
        Current = &Lib->Types.back();
        return true;
    }

    bool EnumMember() {
        Const c;
        std::string v;
        long long n;
        if (!TakeName(&c.Name, "constant name") || !TakePunct('=') || !TakeWord(&v, "value"))
            return false;
        // The range is that of a signed number: 0xFFFFFFFF reads as 4294967295 and is refused, so
        // that bit pattern is written -1.
        if (!ParseNumber(v, &n) || n < INT32_MIN || n > INT32_MAX)
            return Fail("32-bit value expected");
        c.Value = (LONG)n;
        if (IsWord("help")) {
            ++Pos;
            if (!TakeText(&c.Help)) return false;
        }
        // Only constants of the same enum are compared, so two enums may use the same name.
        for (const Const &o : Current->Consts)
            if (SameName(o.Name, c.Name)) return Fail("constant " + c.Name + " declared twice");
        Current->Consts.push_back(std::move(c));
        return AtEnd();
    }

    bool CoclassMember() {
        Impl im;
        // The three words may stand in any order, and repeating one changes nothing.
        for (;;) {
            if (IsWord("default")) {
                im.Flags |= IMPLTYPEFLAG_FDEFAULT;
            } else if (IsWord("source")) {
                im.Flags |= IMPLTYPEFLAG_FSOURCE;
            } else if (IsWord("restricted")) {
                im.Flags |= IMPLTYPEFLAG_FRESTRICTED;
            } else {
                break;
            }
            ++Pos;
        }
        // "default source NAME" names the interface at once.
        if (IsWord("interface") || IsWord("dispinterface")) ++Pos;
        // Whether such an interface exists is checked in Resolve, so it may be declared after the
        // coclass.
        if (!TakeWord(&im.Name, "interface name")) return false;
        Current->Impls.push_back(std::move(im));
        return AtEnd();
    }

    bool TakeType(TypeRef *t) {
        std::string w;
        if (!TakeWord(&w, "type")) return false;
        // "unsigned", "unsigned long" and "unsigned int" all end as VT_UI4, as w stays "unsigned";
        // "unsigned char" becomes "byte" and so VT_UI1.
        if (w == "unsigned") {
            if (IsWord("long") || IsWord("int"))
                ++Pos;
            else if (IsWord("char")) {
                ++Pos;
                w = "byte";
            }
        }
        // Stands unless a base type matches. The word is then kept in Named for ResolveType, which
        // also reports it if it is unknown.
        t->Vt = VT_USERDEFINED;
        for (const BaseType &b : BaseTypes)
            if (w == b.Name) t->Vt = b.Vt;
        if (t->Vt == VT_USERDEFINED) t->Named = w;
        // For IDispatch and IUnknown one star is taken off again below: "IDispatch *" ends with 0
        // pointers and "IDispatch **" with 1, while no star at all fails.
        while (IsPunct('*')) {
            ++Pos;
            t->Pointers++;
        }
        // The interface types are pointers themselves.
        if ((t->Vt == VT_DISPATCH || t->Vt == VT_UNKNOWN) && t->Pointers-- == 0)
            return Fail(w + " is used through a pointer");
        return true;
    }

    bool TakeParam(Param *p) {
        if (IsPunct('[')) {
            ++Pos;
            for (;;) {
                std::string a;
                if (!TakeWord(&a, "parameter attribute")) return false;
                if (a == "in")
                    p->Flags |= PARAMFLAG_FIN;
                else if (a == "out")
                    p->Flags |= PARAMFLAG_FOUT;
                else if (a == "retval")
                    p->Flags |= PARAMFLAG_FRETVAL;
                else if (a == "optional")
                    p->Flags |= PARAMFLAG_FOPT;
                else if (a == "lcid")
                    p->Flags |= PARAMFLAG_FLCID;
                else
                    return Fail("unknown parameter attribute \"" + a + "\"");
                if (IsPunct(']')) break;
                if (!TakePunct(',')) return false;
            }
            ++Pos;
        }
        // This default applies only when no attribute was given, so "[out]" does not become in and
        // out.
        if (p->Flags == PARAMFLAG_NONE) p->Flags = PARAMFLAG_FIN;
        if (!TakeType(&p->Type)) return false;
        // TakeType has already taken one star off IDispatch, so "[out] IDispatch *" is refused and
        // "[out] IDispatch **" passes.
        if ((p->Flags & (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)) != 0 && p->Type.Pointers == 0)
            return Fail("an [out] parameter must be a pointer");
        // The name may be left out, as in "(long, BSTR text)".
        if (Peek().K == Token::Word && !TakeName(&p->Name, "parameter name")) return false;
        return true;
    }

    bool FuncMember() {
        Func f;
        std::string kind, id;
        if (!TakeWord(&kind, "member kind")) return false;
        if (kind == "method")
            f.Kind = INVOKE_FUNC;
        else if (kind == "propget")
            f.Kind = INVOKE_PROPERTYGET;
        else if (kind == "propput")
            f.Kind = INVOKE_PROPERTYPUT;
        else if (kind == "propputref")
            f.Kind = INVOKE_PROPERTYPUTREF;
        else
            return Fail("\"method\", \"propget\", \"propput\" or \"propputref\" expected");
        long long n;
        // Signed like the enum values: -4 is accepted, 0xFFFFFFFC is out of range.
        if (!TakeWord(&id, "DISPID") || !ParseNumber(id, &n) || n < INT32_MIN || n > INT32_MAX)
            return Fail("DISPID expected");
        f.Id = (DISPID)n;
        if (!TakeName(&f.Name, "member name") || !TakePunct('(')) return false;
        if (!IsPunct(')')) {
            for (;;) {
                Param p;
                if (!TakeParam(&p)) return false;
                f.Params.push_back(std::move(p));
                if (IsPunct(')')) break;
                if (!TakePunct(',')) return false;
            }
        }
        ++Pos;
        if (IsWord("help")) {
            ++Pos;
            if (!TakeText(&f.Help)) return false;
        }
        if (!AtEnd()) return false;
        // With three parameters, a retval at index 1 gives 2 != 3 and fails; at index 2 it passes.
        for (size_t i = 0; i < f.Params.size(); ++i)
            if ((f.Params[i].Flags & PARAMFLAG_FRETVAL) != 0 && i + 1 != f.Params.size())
                return Fail("only the last parameter can be the retval");
        // The invoke kinds are separate bits, so one mask covers both puts. The empty list is
        // tested first because back() needs an element.
        if ((f.Kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0 &&
            (f.Params.empty() || (f.Params.back().Flags & PARAMFLAG_FOUT) != 0))
            return Fail("a property put takes its value as the last [in] parameter");
        // A property's get and put may share a DISPID because their kinds differ: "propget 1
        // Value" and "propput 1 Value" go together, but a second "propget 1" fails. A name must
        // also keep to one DISPID, so methods cannot be overloaded.
        for (const Func &o : Current->Funcs) {
            if (o.Id == f.Id && o.Kind == f.Kind) return Fail("DISPID " + id + " used twice");
            if (SameName(o.Name, f.Name) && o.Id != f.Id)
                return Fail("member " + f.Name + " has two DISPIDs");
        }
        // A member of a pure dispinterface returns void; one of a custom or dual interface returns
        // an HRESULT, and its retval stays in Params.
        f.Result.Vt = Current->Kind == TKIND_DISPATCH && (Current->Flags & TYPEFLAG_FDUAL) == 0
                          ? VT_VOID
                          : VT_HRESULT;
        Current->Funcs.push_back(std::move(f));
        return true;
    }

    // Named types to references; coclass interfaces to references.
    bool ResolveType(TypeRef &t, const std::string &where) {
        if (t.Vt != VT_USERDEFINED) return true;
        for (size_t i = 0; i < Lib->Types.size(); ++i)
            if (SameName(Lib->Types[i].Name, t.Named) && Lib->Types[i].Kind != TKIND_COCLASS) {
                t.Ref = (HREFTYPE)i;
                if (Lib->Types[i].Kind != TKIND_ENUM && t.Pointers-- == 0)
                    return Fail(where + ": interface " + t.Named + " is used through a pointer");
                return true;
            }
        return Fail(where + ": unknown type " + t.Named);
    }

    bool Resolve() {
        LineNo = 0;
        // Types holds just the declared types at this point. The references made below are
        // positions in it, so its order must not change afterwards.
        Lib->OwnCount = Lib->Types.size();
        for (Type &t : Lib->Types) {
            for (Func &f : t.Funcs)
                for (Param &p : f.Params)
                    if (!ResolveType(p.Type, t.Name + "." + f.Name)) return StripLine();
            for (Impl &im : t.Impls) {
                // Only an interface or dispinterface matches; a coclass that lists an enum or
                // another coclass fails.
                size_t i = 0;
                while (i < Lib->OwnCount && !(SameName(Lib->Types[i].Name, im.Name) &&
                                              (Lib->Types[i].Kind == TKIND_DISPATCH ||
                                               Lib->Types[i].Kind == TKIND_INTERFACE)))
                    ++i;
                if (i == Lib->OwnCount) {
                    Fail(t.Name + ": unknown interface " + im.Name);
                    return StripLine();
                }
                im.Ref = (HREFTYPE)i;
            }
        }
        return true;
    }
    bool StripLine() {
        size_t colon = Why->find(": ");
        if (Why->compare(0, 7, "line 0:") == 0 && colon != std::string::npos)
            *Why = Why->substr(colon + 2);
        return false;
    }
};

} // namespace

// TakeName admits only ASCII letters, digits and underscores, so folding case byte by byte is
// enough for declared names.
bool SameName(const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool ParseLibrary(const char *text, size_t length, Library *lib, std::string *why) {
    try {
        Parser p(lib, why);
        size_t start = 0, lineno = 0;
        while (start < length) {
            // The last line may lack its line end; end is then length, and start moves past it and
            // stops the loop. Empty text runs no round at all and fails in Finish.
            const char *nl = (const char *)memchr(text + start, '\n', length - start);
            size_t end = nl != nullptr ? (size_t)(nl - text) : length;
            if (memchr(text + start, '\0', end - start) != nullptr) {
                *why = "not a text";
                return false;
            }
            // Blank and comment lines are counted too, so the number in a message, starting at 1,
            // is the one an editor shows.
            if (!p.Line(std::string(text + start, end - start), ++lineno)) return false;
            start = end + 1;
        }
        return p.Finish();
    } catch (...) {
        *why = "out of memory";
        return false;
    }
}

} // namespace vxtlb
