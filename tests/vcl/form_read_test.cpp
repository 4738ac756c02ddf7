// Forms read from definitions: components, parents, properties, bindings.
#include <gtest/gtest.h>

#include "vcl.h"

namespace {

class TSmallForm : public TForm {
public:
    explicit TSmallForm(TComponent *owner, const String &text) : TForm(owner) {
        VX_COMPONENT(PageControl);
        VX_COMPONENT(OkButton);
        VX_COMPONENT(Title);
        VX_HANDLER(TSmallForm, OkButtonClick);
        VX_HANDLER(TSmallForm, FormClose);
        ReadFormText(text, "small.vxf");
    }
    TPageControl *PageControl;
    TBitBtnWithColor *OkButton;
    TLabel *Title;
    int Clicks = 0;
    void OkButtonClick(TObject *) { Clicks++; }
    void FormClose(TObject *, TCloseAction &Action) { Action = caHide; }
};

const char *Small = R"(
form SmallForm TSmallForm
  Caption "Small"
  BorderStyle bsDialog
  ClientWidth 300
  ClientHeight 200
  Font.Name "MS Sans Serif"
  Font.Height -11
  OnClose FormClose
  object PageControl TPageControl
    Align alClient
    TabPosition tpBottom
    TabHeight 1
    TabWidth 1
    object Sheet1 TTabSheet
      Caption "1"
      object Title TLabel
        Left 8
        Top 8
        Caption "Hello"
        Font.Style fsBold
        Transparent 1
      end
      object OkButton TBitBtnWithColor
        Bounds 200 160 90 25
        Caption "&OK"
        Color #9CBED5
        ModalResult 1
        OnClick OkButtonClick
      end
    end
  end
end
)";

TEST(FormRead, BuildsComponentsWithParentsAndBindings) {
    TSmallForm *f = new TSmallForm(Application, Small);
    EXPECT_EQ(f->GetName(), "SmallForm");
    EXPECT_EQ(f->GetClientWidth(), 300);
    ASSERT_NE(f->OkButton, nullptr);
    EXPECT_EQ(f->OkButton->GetParent()->GetName(), "Sheet1");
    EXPECT_EQ(f->PageControl->GetWidth(), 300);
    EXPECT_EQ(ColorToText(f->OkButton->GetColor()), "9CBED5");
    EXPECT_TRUE(f->Title->Font->GetStyle().Contains(fsBold));
    EXPECT_FALSE(f->OkButton->Font->GetStyle().Contains(fsBold));
    f->OkButton->Click();
    EXPECT_EQ(f->Clicks, 1);
    EXPECT_EQ(f->GetModalResult(), mrOk);
    delete f;
}

} // namespace
