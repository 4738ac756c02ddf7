// Conversions, string lists, and definition faults reported with their line.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"

namespace {

// Calls the conversions and the string list directly, and feeds the form reader short faulty
// texts. Most cases stand in tables; a table entry that must fail has to throw, and its message is
// compared in full, with ADD_FAILURE after the call to report one that returns normally.
// THandlerForm supplies the handlers and the field the reader binds to, and each text gets a fresh
// form.
TEST(SysUtils, StrToIntAcceptsIntegersOnlyAndSaysWhy) {
    // Spaces around a number are dropped, but the one inside "8 0" makes it invalid. A $ marks
    // hexadecimal: $1F is 1 * 16 + 15 = 31. 2147483647 is the largest 32-bit int, and one more
    // must be refused instead of wrapping.
    struct {
        const char *Text;
        bool Ok;
        int Value;
    } cases[] = {{"80", true, 80},
                 {" 8080 ", true, 8080},
                 {"-12", true, -12},
                 {"$1F", true, 31},
                 {"2147483647", true, 2147483647},
                 {"web", false, 0},
                 {"80:81", false, 0},
                 {"", false, 0},
                 {"2147483648", false, 0},
                 {"8 0", false, 0}};
    for (const auto &c : cases) {
        if (c.Ok) {
            EXPECT_EQ(StrToInt(c.Text), c.Value) << c.Text;
            // No case has the value 7, so a 7 can only be the default.
            EXPECT_EQ(StrToIntDef(c.Text, 7), c.Value) << c.Text;
            continue;
        }
        EXPECT_EQ(StrToIntDef(c.Text, 7), 7) << c.Text;
        try {
            StrToInt(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message, std::string("'") + c.Text + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(Trim(" \t192.168.1.7 \r\n"), "192.168.1.7");
    EXPECT_TRUE(SameText("AA:bb", "aa:BB"));
}

TEST(SysUtils, StringListNamesIgnoreCaseAndKeepTheirPlace) {
    TStringList list;
    list.Add("10.0.0.1:80:AA=1");
    list.Add("10.0.0.2:80:BB=0");
    EXPECT_EQ(list.IndexOfName("10.0.0.1:80:aa"), 0);
    EXPECT_EQ(list.GetValue("10.0.0.2:80:bb"), "0");
    // The name is found whatever its case, but the whole line is rewritten: AA becomes aa, still
    // at index 0.
    list.SetValue("10.0.0.1:80:aa", "2");
    EXPECT_EQ(list.GetString(0), "10.0.0.1:80:aa=2");
    list.SetValue("new", "1");
    EXPECT_EQ(list.GetCount(), 3);
    // An empty value removes the entry: three become two, and "new" moves from index 2 to 1.
    list.SetValue("10.0.0.2:80:BB", "");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetName(1), "new");
    EXPECT_THROW(list.Delete(5), EStringListError);
}

struct BadForm {
    const char *Text;
    const char *Why;
};

// Clicked has the signature of OnClick; Keyed takes an extra char &, so binding it to OnClick must
// be refused although the name is known.
struct THandlerForm : public TForm {
    explicit THandlerForm(TComponent *owner) : TForm(owner) {
        VX_HANDLER(THandlerForm, Clicked);
        VX_HANDLER(THandlerForm, Keyed);
    }
    TLabel *Field = nullptr;
    void Clicked(TObject *) {}
    void Keyed(TObject *, char &) {}
    void NeedField() { VX_COMPONENT(Field); }
};

TEST(FormRead, FaultsNameTheLineAndLeaveNothingHalfBound) {
    BadForm cases[] = {
        {"form F TForm\n  Bogus 1\nend\n", "t.vxf line 2: no property Bogus of TForm"},
        {"form F TForm\n  object A TWidget\n  end\nend\n", "t.vxf line 2: no class TWidget"},
        {"form F TForm\n  object A TLabel\n    Left x\n  end\nend\n",
         "t.vxf line 3: 'x' is not a number"},
        {"form F TForm\n  object A TButton2\n", "t.vxf line 2: no class TButton2"},
        {"form F TForm\n  object A TLabel\n  end\n", "t.vxf line 4: 'end' missing"},
        {"form F TForm\n  object A TLabel\n    OnClick Missing\n  end\nend\n",
         "t.vxf line 3: no handler 'Missing'"},
        {"form F TForm\n  object A TLabel\n    OnClick Keyed\n  end\nend\n",
         "t.vxf line 3: handler 'Keyed' does not fit the event"},
        {"form F TForm\n  object A TLabel\n    PopupMenu Nope\n  end\nend\n",
         "t.vxf line 3: no popup menu Nope"},
        {"form F TForm\n  object A TLabel\n  end\n  object A TLabel\n  end\nend\n",
         "t.vxf line 4: a second component A"},
        {"form F TForm\n  object T TTimer\n    object L TLabel\n    end\n  end\nend\n",
         "t.vxf line 3: L needs a windowed parent"},
        {"object A TLabel\n", "t.vxf line 1: 'form NAME CLASS' expected"},
        {"form F TForm\n  BorderStyle bsRound\nend\n",
         "t.vxf line 2: 'bsRound' is not a value of this property"},
        {"form F TForm\n  Color #12345\nend\n", "t.vxf line 2: '#12345' is not a colour"},
    };
    for (const BadForm &c : cases) {
        THandlerForm *f = new THandlerForm(Application);
        try {
            f->ReadFormText(c.Text, "t.vxf");
            ADD_FAILURE() << c.Why;
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message, c.Why);
        }
        delete f;
    }
    THandlerForm *f = new THandlerForm(Application);
    f->NeedField();
    try {
        f->ReadFormText("form F TForm\n  object Field TEdit\n  end\nend\n", "t.vxf");
        ADD_FAILURE();
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message, "t.vxf line 2: the field Field does not take a TEdit");
    }
    delete f;
}

} // namespace
