#include "update/ui/WindowLayout.h"

#include <stdexcept>
#include <string>

namespace {

// Each button's caption lies over its whole face, its text centred where the twips place it.
constexpr LaidElement Form1Table[] = {
    {"ImgMain", "", {0, 0, 9390, 5145}, ""},
    {"Image1", "", {90, 120, 240, 240}, ""},
    // Wide enough for "Update Ventaro [ Dezarhivez 100% ]": up to the title-bar buttons.
    {"UpdateCaption", "", {390, 150, 8650 - 390, 195}, "Update Ventaro"},
    {"imgMin", "", {8650, 90, 330, 315}, ""},
    {"imgClose", "", {8980, 90, 330, 315}, ""},
    {"imgSettings", "", {9000, 480, 270, 270}, "Setari actualizare locala"},
    {"Label1", "", {150, 570, 975, 285}, "Nr. Update:"},
    {"Label2", "", {3180, 570, 1845, 285}, "Detalii Update:"},
    {"Shape2", "", {120, 810, 9135, 2775}, ""},
    {"Picture2", "", {150, 840, 9075, 2715}, ""},
    {"lstUpdate", "Picture2", {-30, -30, 3075, 2760}, ""},
    {"Picture3", "Picture2", {3030, -120, 15, 3045}, ""},
    {"txtInfo", "Picture2", {3060, 0, 6015, 2475}, ""},
    {"Picture1", "Picture2", {3030, 2460, 6045, 255}, ""},
    {"Label3", "Picture1", {60, 30, 1425, 225}, "Mai multe detalii pe:", TextSize::Small},
    {"lblLink", "Picture1", {1530, 30, 4305, 255}, "Update Info", TextSize::Small},
    {"cntSettings", "", {150, 840, 9075, 2715}, ""},
    {"chkCheck1", "cntSettings", {90, 120, 1605, 255}, "Actualizare locala", TextSize::Small},
    {"lblPath", "cntSettings", {330, 480, 8535, 1905}, ""},
    {"Shape1", "", {120, 3750, 9135, 255}, ""},
    {"ProgressBar1", "", {135, 3765, 9105, 225}, ""},
    {"lblStep", "", {120, 4080, 7875, 225}, "", TextSize::Caption},
    {"statUp", "", {120, 4350, 7875, 225}, "", TextSize::Caption},
    {"Label5", "", {120, 4620, 7875, 195}, ""},
    {"imgUpdate", "", {8070, 4140, 1185, 375}, ""},
    {"UpdateFocus", "", {8070, 4140, 1185, 375}, ""},
    {"lblUpdate", "", {8070, 4140, 1185, 375}, "&Update", TextSize::Caption},
    {"pxUpdate", "", {8040, 4140, 1245, 375}, ""},
    {"imgIesire", "", {8070, 4590, 1185, 375}, ""},
    {"IesireFocus", "", {8070, 4590, 1185, 375}, ""},
    {"Label4", "", {8070, 4590, 1185, 375}, "&Iesire", TextSize::Caption},
    {"pxIesire", "", {8040, 4590, 1245, 375}, ""},
    {"Picture4", "", {9390, 30, 5295, 6735}, ""},
    {"lblDebugger", "Picture4", {30, 30, 5355, 255}, "Debug"},
    {"lblUpdateVersion", "Picture4", {3990, 60, 1185, 195}, "Ver. ??.??.??.??", TextSize::Small},
    {"List1", "Picture4", {-30, 240, 5325, 4320}, ""},
    {"chkArray", "Picture4", {60, 4620, 1155, 225}, "Moved Files", TextSize::Small},
    {"chkScrollList", "Picture4", {4230, 4620, 1215, 225}, "Scroll List", TextSize::Small},
    {"cmdCommand6", "Picture4", {3930, 4950, 630, 330}, "Hide", TextSize::Small},
    {"cmdCommand3", "Picture4", {4590, 4950, 630, 330}, "End", TextSize::Small},
    {"List2", "Picture4", {-30, 5340, 5325, 1395}, ""},
    {"Frame1", "", {30, 7050, 5535, 1245}, ""},
    {"Command1", "Frame1", {90, 780, 1185, 375}, "&Update"},
    {"Command2", "Frame1", {1320, 780, 1185, 375}, "&Iesire"},
    {"txtDebug", "Frame1", {4920, 870, 150, 285}, ""},
};

constexpr LaidElement Form2Table[] = {
    {"Label2", "", {30, 0, 1125, 225}, "Update : "},
    {"Tree1", "", {30, 240, 4095, 6225}, ""},
    {"Picture1", "", {3885, 60, 240, 195}, ""},
    {"Image1", "Picture1", {-15, -20, 240, 180}, ""},
    {"exp", "", {3600, 60, 240, 180}, ""},
    {"coll", "", {3330, 60, 240, 180}, ""},
    {"Label3", "", {4230, 0, 1125, 225}, "Info Update : "},
    {"Picture3", "", {4230, 255, 6405, 1785}, ""},
    {"lblNr", "Picture3", {90, 90, 6105, 225}, "Update Nr.:"},
    {"lblData", "Picture3", {90, 420, 6165, 255}, "Data lansare:"},
    {"lblDataEfectuare", "Picture3", {90, 750, 6165, 225}, "Efectuare update:"},
    {"lblSize", "Picture3", {90, 1080, 6075, 225}, "Dimensiune update:"},
    {"LabelInfo", "Picture3", {90, 1410, 675, 225}, "Info Link:"},
    {"lblLink", "Picture3", {810, 1410, 5385, 255}, ""},
    {"Label1", "", {4230, 2130, 1065, 225}, "Detalii Update: "},
    {"txtDetalii", "", {4230, 2385, 6405, 4065}, "Text1"},
    {"Label4", "", {5670, 30, 4935, 195}, "Ver 0.0.0.0"},
};

constexpr DragElement DragTable[] = {
    {"UpdateCaption", DragArea::Heading}, {"Label1", DragArea::Heading},     {"Label2", DragArea::Heading},
    {"lblUpdateVersion", DragArea::Heading}, {"Image1", DragArea::Icon},     {"lblDebugger", DragArea::Icon},
    {"lblStep", DragArea::StatusLine},    {"statUp", DragArea::StatusLine},  {"Label5", DragArea::StatusLine},
    {"ImgMain", DragArea::Background},
};

constexpr std::string_view TabTable[] = {"lstUpdate", "Command1", "Command2", "txtDebug",
                                         "chkCheck1", "List1",    "chkArray", "chkScrollList",
                                         "cmdCommand6", "cmdCommand3", "List2"};

const LaidElement& Find(std::span<const LaidElement> table, std::string_view name)
{
    for (const LaidElement& element : table)
        if (element.name == name)
            return element;
    throw std::out_of_range("no element " + std::string(name));
}

std::string_view TitlePicture(TitleFace face, std::string_view normal, std::string_view over,
                              std::string_view pressed)
{
    return face == TitleFace::Over ? over : face == TitleFace::Pressed ? pressed : normal;
}

} // namespace

int TextPixels(TextSize size)
{
    switch (size) {
    case TextSize::Small:
        return 10;
    case TextSize::Caption:
        return 12;
    case TextSize::Normal:
        break;
    }
    return 11;
}

std::span<const LaidElement> Form1Elements()
{
    return Form1Table;
}

std::span<const LaidElement> Form2Elements()
{
    return Form2Table;
}

const LaidElement& Form1Element(std::string_view name)
{
    return Find(Form1Table, name);
}

const LaidElement& Form2Element(std::string_view name)
{
    return Find(Form2Table, name);
}

TwipsBox Form1PlaceInWindow(std::string_view name)
{
    const LaidElement& element = Form1Element(name);
    TwipsBox place = element.place;
    if (!element.container.empty()) {
        TwipsBox container = Form1PlaceInWindow(element.container);
        place.left += container.left;
        place.top += container.top;
    }
    return place;
}

std::span<const DragElement> Form1DragAreas()
{
    return DragTable;
}

std::span<const std::string_view> Form1TabOrder()
{
    return TabTable;
}

std::string_view PictureOf(ButtonFace face)
{
    switch (face) {
    case ButtonFace::Over:
        return "i_o";
    case ButtonFace::Pressed:
        return "i_d";
    case ButtonFace::Disabled:
        return "i_dis";
    case ButtonFace::Normal:
        break;
    }
    return "i_n";
}

std::string_view MinimizePicture(TitleFace face)
{
    return TitlePicture(face, "min_n", "min_o", "min_d");
}

std::string_view ClosePicture(TitleFace face)
{
    return TitlePicture(face, "close_n", "close_o", "close_d");
}
