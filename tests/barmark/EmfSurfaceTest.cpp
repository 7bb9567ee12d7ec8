/*
 * Draws bar codes through EmfSurface, takes the finished file as a string and checks it record by
 * record with libUEMF's structures. The Ean13File tests share one picture: SetUp draws it with
 * DrawnFile and splits it with ReadEmfRecords, and each test then looks at one side of the
 * records, such as header, objects, fills, mapping or texts. The EmfSurface tests build surfaces
 * of their own, for cases one plain picture cannot show: a reused buffer, areas filled together,
 * too many objects, a scaled mapping and an empty picture. Finish gives an optional, so a picture
 * that cannot be written is told apart from an empty one.
 */
#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"
#include "EmfReading.h"

#include <uemf_print.h>

#include <gtest/gtest.h>

#include <set>

// libUEMF's rectangles live in the global namespace, so their comparison does too.
static bool operator==(const U_RECTL& a, const U_RECTL& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed comparison show the four edges as numbers; without it GoogleTest falls back to a
// dump of the structure's bytes.
static std::ostream& operator<<(std::ostream& out, const U_RECTL& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Takes the renderer as a function pointer, so that EAN-13 and EAN-8 pictures come from the same
// steps. The white ground goes first, as later fills cover earlier ones, and it is why the first
// rectangle of such a file spans the whole picture. When Finish yields no file, value() throws and
// the test fails there.
std::string DrawnFile(void (*render)(DrawingSurface&, std::u16string_view, int, int), std::u16string_view code, int width)
{
    EmfSurface surface;
    surface.FillRectangle({0, 0, width, EanHeight}, White);
    render(surface, code, width, EanHeight);
    return surface.Finish().value();
}

// A failed ASSERT here in SetUp keeps the test body from running, so the tests may use front() and
// back() of the records without checking for an empty list.
class Ean13File : public testing::Test {
protected:
    void SetUp() override
    {
        file = DrawnFile(RenderEan13, u"590123412345", Ean13Width);
        auto read = ReadEmfRecords(file);
        ASSERT_TRUE(read.has_value()) << "a record fails libUEMF's safety check";
        records = *read;
        ASSERT_GE(records.size(), 3u);
    }
    std::string file;
    std::vector<EmfRecord> records;
};

TEST_F(Ean13File, HeaderCountsTheFileAndBoundsWhatIsDrawnOnAScreenOf96DotsPerInch)
{
    ASSERT_EQ(records.front().type, U_EMR_HEADER);
    EXPECT_EQ(records.back().type, U_EMR_EOF);
    auto header = records.front().As<U_EMRHEADER>();
    EXPECT_EQ(header.dSignature, U_ENHMETA_SIGNATURE);
    EXPECT_EQ(header.nBytes, file.size());
    EXPECT_EQ(header.nRecords, records.size());
    EXPECT_EQ(header.nDescription, 0u);
    // The bounds include their last pixel: a fill up to 210 x 100 ends at 209 and 99. The text
    // boxes reach down to 106, yet the bottom stays at 99.
    EXPECT_EQ(header.rclBounds, (U_RECTL{0, 0, 209, 99}));
    // 210 x 100 pixels of 2540/96 hundredths of a millimetre.
    EXPECT_EQ(header.rclFrame, (U_RECTL{0, 0, 5556, 2646}));
    // Device pixels divided by device millimetres, times 25.4 millimetres an inch, give the
    // resolution a reader works out for itself. It must agree with the 96 used for the frame, or
    // the picture changes size when opened.
    EXPECT_DOUBLE_EQ(header.szlDevice.cx * 25.4 / header.szlMillimeters.cx, 96.0);
    EXPECT_DOUBLE_EQ(header.szlDevice.cy * 25.4 / header.szlMillimeters.cy, 96.0);
}

TEST_F(Ean13File, EveryObjectSelectedIsCreatedFirstOrStockAndCounted)
{
    auto header = records.front().As<U_EMRHEADER>();
    // Holds the handles alive at this point of the file. Creation adds one and deletion takes it
    // out, so selecting an object after its deletion fails just like selecting one that was never
    // created.
    std::set<uint32_t> created;
    for (const EmfRecord& record : records) {
        switch (record.type) {
        case U_EMR_CREATEBRUSHINDIRECT:
            created.insert(record.As<U_EMRCREATEBRUSHINDIRECT>().ihBrush);
            break;
        case U_EMR_CREATEPEN:
            created.insert(record.As<U_EMRCREATEPEN>().ihPen);
            break;
        case U_EMR_EXTCREATEFONTINDIRECTW:
            created.insert(record.As<U_EMREXTCREATEFONTINDIRECTW>().ihFont);
            break;
        case U_EMR_DELETEOBJECT:
            // erase returns how many entries it removed, so 0 shows a deletion of something not
            // created, or deleted twice.
            EXPECT_EQ(created.erase(record.As<U_EMRDELETEOBJECT>().ihObject), 1u);
            break;
        case U_EMR_SELECTOBJECT: {
            uint32_t object = record.As<U_EMRSELECTOBJECT>().ihObject;
            // Stock objects carry the U_STOCK_OBJECT bit in their number and exist without a
            // creation record. They are also left out of the comparison with nHandles, which they
            // would exceed.
            EXPECT_TRUE((object & U_STOCK_OBJECT) || created.count(object)) << object;
            if (!(object & U_STOCK_OBJECT)) {
                // Handle 0 stands for the metafile itself and is part of nHandles, so the highest
                // usable handle is nHandles - 1.
                EXPECT_LT(object, header.nHandles);
            }
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(Ean13File, FillsAreSolidBrushRectanglesDrawnWithTheNullPen)
{
    // Follows the latest pen created, so that a rectangle written before the null pen, or after a
    // visible pen replaced it, is caught. A visible pen would draw an outline and widen the bars.
    bool nullPen = false;
    std::vector<U_COLORREF> brushes;
    std::vector<U_RECTL> rectangles;
    for (const EmfRecord& record : records) {
        if (record.type == U_EMR_CREATEPEN)
            nullPen = record.As<U_EMRCREATEPEN>().lopn.lopnStyle == U_PS_NULL;
        if (record.type == U_EMR_CREATEBRUSHINDIRECT) {
            auto brush = record.As<U_EMRCREATEBRUSHINDIRECT>().lb;
            EXPECT_EQ(brush.lbStyle, U_BS_SOLID);
            brushes.push_back(brush.lbColor);
        }
        if (record.type == U_EMR_RECTANGLE) {
            EXPECT_TRUE(nullPen) << "a rectangle before the null pen";
            rectangles.push_back(record.As<U_EMRRECTANGLE>().rclBox);
        }
    }
    // Two brushes serve the ground and the whole row of bars: a brush is kept while the colour
    // stays the same.
    ASSERT_EQ(brushes.size(), 2u);
    // A channel holds at most 255, so the sum 765 is reached by pure white alone, as the sum 0 is
    // by pure black.
    EXPECT_EQ(brushes[0].Red + brushes[0].Green + brushes[0].Blue, 3 * 255);
    EXPECT_EQ(brushes[1].Red + brushes[1].Green + brushes[1].Blue, 0);
    ASSERT_GE(rectangles.size(), 2u);
    EXPECT_EQ(rectangles.front(), (U_RECTL{0, 0, 210, 100}));
    // The symbol is 95 modules wide and a module takes 2 units: it starts at 10 and ends at 10 +
    // 95 * 2 = 200. The first and last bars are one module each, 10 to 12 and 198 to 200.
    EXPECT_EQ(rectangles[1], (U_RECTL{10, 0, 12, 100}));
    EXPECT_EQ(rectangles.back(), (U_RECTL{198, 0, 200, 100}));
}

TEST_F(Ean13File, MapsOneToOneAnisotropicallyAndSetsTheFontAndATransparentBackground)
{
    ASSERT_EQ(RecordsOfType(records, U_EMR_SETMAPMODE).size(), 1u);
    EXPECT_EQ(RecordsOfType(records, U_EMR_SETMAPMODE)[0].As<U_EMRSETMAPMODE>().iMode, U_MM_ANISOTROPIC);
    // at(0) throws when the record is missing, which fails the test instead of reading past the
    // end of an empty list.
    auto window = RecordsOfType(records, U_EMR_SETWINDOWEXTEX).at(0).As<U_EMRSETWINDOWEXTEX>().szlExtent;
    auto viewport = RecordsOfType(records, U_EMR_SETVIEWPORTEXTEX).at(0).As<U_EMRSETVIEWPORTEXTEX>().szlExtent;
    EXPECT_EQ(window.cx, 210);
    EXPECT_EQ(window.cy, 100);
    EXPECT_EQ(viewport.cx, 210);
    EXPECT_EQ(viewport.cy, 100);
    EXPECT_EQ(RecordsOfType(records, U_EMR_SETWINDOWORGEX).at(0).As<U_EMRSETWINDOWORGEX>().ptlOrigin.x, 0);
    EXPECT_EQ(RecordsOfType(records, U_EMR_SETVIEWPORTORGEX).at(0).As<U_EMRSETVIEWPORTORGEX>().ptlOrigin.x, 0);

    auto fonts = RecordsOfType(records, U_EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    U_LOGFONT font;
    // The font description is copied out from where elfw begins in the record, as its bytes need
    // not be aligned for a U_LOGFONT.
    std::memcpy(&font, fonts[0].bytes.data() + offsetof(U_EMREXTCREATEFONTINDIRECTW, elfw), sizeof font);
    EXPECT_EQ(font.lfHeight, 20);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic + font.lfUnderline + font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, 238);
    EXPECT_EQ(font.lfPitchAndFamily, 32);
    // The string is read up to its terminating zero, so this also checks that the face name is
    // terminated right after "Arial".
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(font.lfFaceName)), u"Arial");

    auto modes = RecordsOfType(records, U_EMR_SETBKMODE);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].As<U_EMRSETBKMODE>().iMode, U_TRANSPARENT);
    EXPECT_EQ(modes[1].As<U_EMRSETBKMODE>().iMode, U_OPAQUE) << "the background mode is restored";
}

TEST_F(Ean13File, TextsAreCentredInTheirBoxesAndClippedToThem)
{
    struct Expected {
        std::u16string text;
        U_RECTL box;
        int32_t left;
    };
    // Ten units a digit: the surplus of the box halved, towards zero.
    const Expected expected[] = {
        {u"5", {2, 80, 7, 106}, 0},
        {u"901234", {24, 80, 110, 106}, 37},
        {u"123457", {114, 80, 202, 106}, 128},
    };
    auto texts = RecordsOfType(records, U_EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 3u);
    // Twelve digits go in and thirteen are printed: the closing 7 is the check digit the renderer
    // adds.
    EXPECT_EQ(TextsOf(records), (std::vector<std::u16string>{u"5", u"901234", u"123457"}));
    for (size_t i = 0; i < 3; ++i) {
        auto record = texts[i].As<U_EMREXTTEXTOUTW>();
        EXPECT_EQ(record.emrtext.fOptions, U_ETO_CLIPPED);
        EXPECT_EQ(record.emrtext.ptlReference.x, expected[i].left);
        EXPECT_EQ(record.emrtext.ptlReference.y, 80);
        U_RECTL clip;
        // The clipping rectangle follows directly after the fixed U_EMRTEXT part, so it is read
        // from the raw bytes at that offset.
        std::memcpy(&clip, texts[i].bytes.data() + offsetof(U_EMREXTTEXTOUTW, emrtext) + sizeof(U_EMRTEXT), sizeof clip);
        EXPECT_EQ(clip, expected[i].box);
    }
}

TEST_F(Ean13File, LibUemfsRecordPrinterReadsEveryRecord)
{
    // The printer writes to standard output. It is captured both to keep the test log short and to
    // search the dump for the font name.
    testing::internal::CaptureStdout();
    int offset = 0;
    int printed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        int size = U_emf_onerec_print(file.data(), file.data() + file.size(), static_cast<int>(i), offset);
        if (size <= 0)
            break;
        offset += size;
        ++printed;
    }
    std::string dump = testing::internal::GetCapturedStdout();
    // It reports no size for the end record, where it stops.
    EXPECT_EQ(printed, static_cast<int>(records.size()) - 1);
    // The sizes the printer reports, plus the end record, must add up to the file without gap or
    // rest.
    EXPECT_EQ(offset + records.back().bytes.size(), file.size());
    EXPECT_NE(dump.find("Arial"), std::string::npos);
}

TEST(EmfSurface, ABufferOfAnEarlierPictureMakesTheSameFile)
{
    std::string fresh = DrawnFile(RenderEan13, u"590123412345", Ean13Width);

    // The old buffer is three times as long as the new file and filled with 'x', so old bytes left
    // inside the picture or after its end would make the files differ.
    EmfSurface reused(std::string(3 * fresh.size(), 'x'));
    reused.FillRectangle({0, 0, Ean13Width, EanHeight}, White);
    RenderEan13(reused, u"590123412345", Ean13Width, EanHeight);
    EXPECT_EQ(reused.Finish().value(), fresh);
}

TEST(EmfSurface, FillingAreasTogetherWritesWhatFillingThemOneByOneWrites)
{
    // The third area has no width but still gets its record, which makes four. The bounds join the
    // outermost edges, -3, 0, 40 and 120, and the last two become 39 and 119 as inclusive edges.
    const Rect areas[] = {{0, 0, 10, 10}, {20, 5, 22, 80}, {5, 5, 5, 9}, {-3, 2, 40, 120}};
    EmfSurface together;
    together.FillRectangles(areas, Black);
    EmfSurface oneByOne;
    for (const Rect& area : areas)
        oneByOne.FillRectangle(area, Black);

    std::string file = together.Finish().value();
    EXPECT_EQ(file, oneByOne.Finish().value());
    auto records = ReadEmfRecords(file);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(RecordsOfType(*records, U_EMR_RECTANGLE).size(), 4u);
    EXPECT_EQ(records->front().As<U_EMRHEADER>().rclBounds, (U_RECTL{-3, 0, 39, 119}));
}

TEST(EmfSurface, MoreObjectsAtOnceThanItCanNameGiveNoFile)
{
    // The fonts are never deleted, so each one occupies a handle until the end. Going over the
    // limit shows only in Finish, which then gives no file.
    auto withFonts = [](uint32_t count) {
        EmfSurface surface;
        for (uint32_t i = 0; i < count; ++i)
            surface.CreateAndSelectFont(FontDescription{});
        return surface.Finish();
    };
    std::optional<std::string> most = withFonts(EmfSurface::MaxObjects);
    ASSERT_TRUE(most.has_value());
    auto records = ReadEmfRecords(*most);
    ASSERT_TRUE(records.has_value());
    // One more than the fonts, because handle 0 is counted too.
    EXPECT_EQ(records->front().As<U_EMRHEADER>().nHandles, EmfSurface::MaxObjects + 1);
    EXPECT_FALSE(withFonts(EmfSurface::MaxObjects + 1).has_value());
}

TEST(EmfSurface, Ean8FileBoundsItsFrame)
{
    std::string file = DrawnFile(RenderEan8, u"96385074", Ean8Width);
    auto records = ReadEmfRecords(file);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->front().As<U_EMRHEADER>().rclBounds, (U_RECTL{0, 0, 144, 99}));
    EXPECT_EQ(TextsOf(*records), (std::vector<std::u16string>{u"96385074"}));
    auto text = RecordsOfType(*records, U_EMR_EXTTEXTOUTW).at(0).As<U_EMREXTTEXTOUTW>();
    EXPECT_EQ(text.emrtext.ptlReference.x, 48); // eight digits of 6 units centred in 145
}

TEST(EmfSurface, BoundsFollowTheMappingAndAnEmptyPictureHasNone)
{
    EmfSurface empty;
    std::string emptyFile = empty.Finish().value();
    auto emptyRecords = ReadEmfRecords(emptyFile);
    ASSERT_TRUE(emptyRecords.has_value());
    // Right and bottom lie one before left and top, which is how inclusive bounds say that nothing
    // was drawn; {0, 0, 0, 0} would mean one pixel.
    EXPECT_EQ(emptyRecords->front().As<U_EMRHEADER>().rclBounds, (U_RECTL{0, 0, -1, -1}));

    EmfSurface scaled;
    Mapping doubled;
    // 50 window units become 100 viewport pixels, a factor of 2. The fill from 5, 5 to 10, 20 thus
    // covers 10, 10 to 20, 40 on the device, with 19 and 39 as its last pixels.
    doubled.windowWidth = doubled.windowHeight = 50;
    doubled.viewportWidth = doubled.viewportHeight = 100;
    scaled.SetMapping(doubled);
    scaled.FillRectangle({5, 5, 10, 20}, Black);
    std::string file = scaled.Finish().value();
    auto records = ReadEmfRecords(file);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->front().As<U_EMRHEADER>().rclBounds, (U_RECTL{10, 10, 19, 39}));
}

} // namespace
