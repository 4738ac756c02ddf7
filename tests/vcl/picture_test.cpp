// Pictures: JPEG resources decoded to their size, bitmaps, pattern brushes.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"
#include "vxwin.h"

namespace {

TEST(Picture, AJpegResourceDecodesToItsSize) {
    TResourceStream s(VX_THIS_MODULE(), "gradient", "jpg"); // names ignore case
    TJPEGImage jpeg;
    jpeg.LoadFromStream(&s);
    EXPECT_EQ(jpeg.GetWidth(), 40);
    EXPECT_EQ(jpeg.GetHeight(), 24);
    TBitmap bmp;
    bmp.Assign(&jpeg);
    ASSERT_EQ(bmp.GetWidth(), 40);
    // The gradient: red grows to the right, green downwards, blue constant.
    TColor left = bmp.GetPixel(0, 12), right = bmp.GetPixel(39, 12), low = bmp.GetPixel(20, 23);
    EXPECT_LT(left & 0xFF, 20);
    EXPECT_GT(right & 0xFF, 220);
    EXPECT_GT((low >> 8) & 0xFF, 220);
    EXPECT_NEAR((left >> 16) & 0xFF, 0xC0, 12);
    EXPECT_EQ(bmp.GetPixel(40, 0), clNone);
}

TEST(Picture, MissingOrBrokenResourcesRaise) {
    EXPECT_THROW(TResourceStream(VX_THIS_MODULE(), "NOSUCH", "JPG"), EResNotFound);
    try {
        TResourceStream s(VX_THIS_MODULE(), "NOSUCH", "JPG");
    } catch (const EResNotFound &e) {
        EXPECT_EQ(e.Message, "Resource NOSUCH not found");
    }
    TResourceStream bad(VX_THIS_MODULE(), "NOTAJPEG", "JPG");
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromStream(&bad), EInvalidGraphic);
    EXPECT_EQ(jpeg.GetWidth(), 0);
}

// A page whose brush is a pattern made from a bitmap that is freed at once:
// the brush keeps its own copy and fills from the page's corner.
TEST(Picture, PatternBrushKeepsItsOwnCopyAndFillsThePage) {
    TForm *form = new TForm(Application);
    form->ReadFormText(R"(
form PatternForm TForm
  BorderStyle bsDialog
  ClientWidth 200
  ClientHeight 100
  object Pages TPageControl
    Align alClient
    TabPosition tpBottom
    TabHeight 1
    TabWidth 1
    object Sheet TTabSheet
    end
  end
  object Logo TImage
    AutoSize 1
    Picture GRADIENT
    Visible 0
  end
end
)",
                       "pattern.vxf");
    TTabSheet *sheet = dynamic_cast<TTabSheet *>(form->FindComponent("Sheet"));
    {
        TResourceStream s(VX_THIS_MODULE(), "GRADIENT", "JPG");
        TJPEGImage jpeg;
        jpeg.LoadFromStream(&s);
        TBitmap *bmp = new TBitmap;
        bmp->Assign(&jpeg);
        sheet->Brush->SetBitmap(bmp);
        delete bmp;
    }
    ASSERT_NE(sheet->Brush->GetBitmap(), nullptr);
    EXPECT_EQ(sheet->Brush->GetBitmap()->GetWidth(), 40);
    EXPECT_EQ(sheet->GetWidth(), 196);
    EXPECT_EQ(sheet->GetHeight(), 94);
    form->Show();
    sheet->Repaint();
    const std::vector<TCanvasOp> &ops = sheet->Canvas->GetOps();
    ASSERT_FALSE(ops.empty());
    EXPECT_TRUE(ops[0].Pattern);
    EXPECT_EQ(ops[0].Rect, TRect(0, 0, 196, 94));
    TImage *logo = dynamic_cast<TImage *>(form->FindComponent("Logo"));
    EXPECT_EQ(logo->GetWidth(), 40); // auto-size from its picture
    EXPECT_EQ(logo->GetHeight(), 24);
    delete form;
}

} // namespace
