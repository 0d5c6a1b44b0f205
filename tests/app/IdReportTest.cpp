/*
 * Checks how the four bytes read from a chip become the text of the report window, the selected
 * chip row and the programming voltage. A table of buffers is run through FillIdReport() on a main
 * window that is first brought to a known state, and the labels, the lists and the program state
 * are compared afterwards. Single tests then cover a voltage changed between two reports, the
 * modal showing, the controls and the place on the desktop. The last test calls MakeIdReport()
 * directly, without a window.
 */
#include "ops/IdReport.h"
#include "MainFormFixture.h"
#include "app/AppTexts.h"
#include "app/TIdForm.h"
#include "ops/IdTexts.h"

#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {

// Before each fill: manual mode, AT89C55 selected, voltage list on "12" and enabled.
struct FillCase {
    // In these cases the first byte decides the adapter line, 01 for IdAdapter and 00 for
    // IdNoAdapter; the other three are the signature printed in the heading.
    IdBuffer id;
    bool autoMode;
    const char* heading;
    std::string lead;  // Label2
    std::string line1; // Label4
    std::string line2; // Label5
    std::string line3; // Label6
    bool valuesVisible;
    std::string maker;      // Label9 (when visible)
    std::string controller; // Label10
    std::string voltage;    // Label11
    std::string adapter;    // Label8
    // Stays 2, the row chosen beforehand, when the signature matches no chip.
    int selectedRow;
    uint8_t progVoltage;
    // Position in the voltage list: 0 is "5" and 1 is "12", so it has to agree with progVoltage.
    int uppIndex;
    bool uppEnabled;
};

// GoogleTest uses this to print the parameter of a failed case; without it the struct would appear
// as raw bytes. The text is short, such as "01 1E 51 FF auto=0", and fits the buffer.
std::ostream& operator<<(std::ostream& out, const FillCase& c) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X auto=%d", c.id[0], c.id[1], c.id[2],
                  c.id[3], c.autoMode);
    return out << text;
}

using namespace IdTexts;
// Fills the columns of the case whose value labels are hidden; the test does not compare them
// there.
constexpr const char* None = "";

// clang-format off
const FillCase FillCases[] = {
    {{0x01, 0x1E, 0x51, 0xFF}, false, "Прочитаны сигнатурные байты: 1E 51 FF", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT89C51", Id12V, IdAdapter, 0, 12, 1, true},
    {{0x00, 0x1E, 0x51, 0x05}, false, "Прочитаны сигнатурные байты: 1E 51 05", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT89C51", Id5V, IdNoAdapter, 0, 5, 0, true},
    {{0x01, 0x1E, 0x21, 0x00}, false, "Прочитаны сигнатурные байты: 1E 21 00", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT89C2051", Id12V, IdAdapter, 4, 12, 1, false},
    {{0x00, 0xFF, 0xFF, 0xFF}, false, "Прочитаны сигнатурные байты: FF FF FF", IdMayMean, IdCause1,
     IdCause2, IdCause3, false, None, None, None, IdNoAdapter, 2, 12, 1, true},
    {{0x00, 0x1E, 0x87, 0x03}, false, "Прочитаны сигнатурные байты: 1E 87 03", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT87LV51", Id12V, IdNoAdapter, 0, 12, 1, true},
    {{0x00, 0x1E, 0x87, 0x02}, false, "Прочитаны сигнатурные байты: 1E 87 02", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT87F52", Id12V, IdNoAdapter, 1, 12, 1, true},
    {{0x00, 0x1E, 0x87, 0x07}, false, "Прочитаны сигнатурные байты: 1E 87 07", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, IdUnknown, Id12V, IdNoAdapter, 2, 12, 1, true},
    {{0x00, 0x1F, 0x51, 0xFF}, false, "Прочитаны сигнатурные байты: 1F 51 FF", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdUnknown, IdUnknown, Id12V, IdNoAdapter, 2, 12, 1, true},
    {{0x00, 0xFF, 0x51, 0xFF}, false, "Прочитаны сигнатурные байты: FF 51 FF", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdUnknown, IdUnknown, Id12V, IdNoAdapter, 2, 12, 1, true},
    // Automatic mode leaves the voltage list's enabled state alone (disabled in that mode).
    {{0x00, 0x1E, 0x52, 0x05}, true, "Прочитаны сигнатурные байты: 1E 52 05", IdMeans, IdMaker,
     IdController, IdVoltage, true, IdAtmel, "AT89C52", Id5V, IdNoAdapter, 1, 5, 0, false},
};
// clang-format on

class FillIdReportTest : public MainFormFixture, public testing::WithParamInterface<FillCase> {};

TEST_P(FillIdReportTest, LabelsSelectionAndVoltage) {
    const FillCase& c = GetParam();
    create();
    // Manual mode comes first, then the chip, then the voltage. Setting a list's index from code
    // runs no handler, so activated() is emitted by hand to bring ProgVoltage to 12. The mode of
    // the case is set last, since automatic mode disables the lists.
    autoBox()->setChecked(false);
    chooseChip(2);
    uppList()->setCurrentIndex(1);
    emit uppList()->activated(1);
    autoBox()->setChecked(c.autoMode);
    ASSERT_EQ(state.ProgVoltage, 12);

    form->FillIdReport(c.id, false);

    TIdForm& report = form->idForm();
    EXPECT_EQ(report.label(1)->text().toStdString(), c.heading);
    EXPECT_EQ(report.label(2)->text().toStdString(), c.lead);
    EXPECT_EQ(report.label(3)->text().toStdString(), "");
    EXPECT_EQ(report.label(4)->text().toStdString(), c.line1);
    EXPECT_EQ(report.label(5)->text().toStdString(), c.line2);
    EXPECT_EQ(report.label(6)->text().toStdString(), c.line3);
    EXPECT_EQ(report.label(7)->text().toStdString(), "");
    EXPECT_EQ(report.label(8)->text().toStdString(), c.adapter);
    // isHidden() asks about the label's own flag. isVisible() would be false for all three here,
    // because the report window itself has not been shown.
    for (int number = 9; number <= 11; ++number)
        EXPECT_EQ(!report.label(number)->isHidden(), c.valuesVisible) << "Label" << number;
    if (c.valuesVisible) {
        EXPECT_EQ(report.label(9)->text().toStdString(), c.maker);
        EXPECT_EQ(report.label(10)->text().toStdString(), c.controller);
        EXPECT_EQ(report.label(11)->text().toStdString(), c.voltage);
    }
    EXPECT_EQ(chipList()->currentIndex(), c.selectedRow);
    EXPECT_EQ(state.CurrentChip, c.selectedRow);
    EXPECT_EQ(state.ProgVoltage, c.progVoltage);
    EXPECT_EQ(uppList()->currentIndex(), c.uppIndex);
    EXPECT_EQ(uppList()->isEnabled(), c.uppEnabled);
    // The fill selects; the caller runs the chip handler, so the size label is untouched.
    EXPECT_EQ(text("lbMemSize").toStdString(), "20480 байт");
    // The log already holds the entries made while the window was created, so it is searched for
    // the modal call instead of being compared with an empty one.
    EXPECT_TRUE(log.end() == std::find(log.begin(), log.end(), "modal IdForm"));
}

INSTANTIATE_TEST_SUITE_P(Buffers, FillIdReportTest, testing::ValuesIn(FillCases));

class IdReportWindow : public MainFormFixture {};

TEST_F(IdReportWindow, UnmatchedSignatureShowsTheVoltageInForceNotAStaleOne) {
    create();
    autoBox()->setChecked(false);
    // The first report writes 12 volts into the label. After the switch to 5, an unknown signature
    // brings no voltage of its own, so the label must be written again from ProgVoltage and not
    // left as it was.
    form->FillIdReport({1, 0x1E, 0x51, 0xFF}, false);
    ASSERT_EQ(form->idForm().label(11)->text().toStdString(), Id12V);
    uppList()->setCurrentIndex(0);
    emit uppList()->activated(0);
    ASSERT_EQ(state.ProgVoltage, 5);

    form->FillIdReport({0, 0x1E, 0x87, 0x07}, false);
    EXPECT_EQ(form->idForm().label(11)->text().toStdString(), Id5V);
}

TEST_F(IdReportWindow, ShowFlagShowsTheReportModally) {
    create();
    form->FillIdReport({1, 0x1E, 0x51, 0xFF}, true);
    EXPECT_EQ(log.back(), "modal IdForm");
}

TEST_F(IdReportWindow, FormHasItsDesignedControls) {
    create();
    TIdForm& report = form->idForm();
    EXPECT_EQ(report.windowTitle().toStdString(), AppTexts::IdCaption.russian());
    EXPECT_EQ(report.size(), QSize(422, 206));
    auto* close = report.findChild<QPushButton*>("BitBtn1");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text().toStdString(), AppTexts::IdClose.russian());
    EXPECT_EQ(close->geometry(), QRect(173, 172, 89, 27));
    // The heading and the lead-in sentence are both 13 pixels high; only the heading is bold.
    EXPECT_EQ(report.label(1)->font().pixelSize(), 13);
    EXPECT_EQ(report.label(2)->font().pixelSize(), 13);
    EXPECT_TRUE(report.label(1)->font().bold());
    EXPECT_FALSE(report.label(2)->font().bold());
}

TEST_F(IdReportWindow, OpensCentredOnTheDesktopNotOverTheMainWindow) {
    create();
    form->show();
    // With the main window in the corner, a report centred over it would land far from the middle
    // of the desktop, so the two placements can be told apart.
    form->move(0, 0);
    TIdForm& report = form->idForm();
    report.show();
    const QPoint middle = report.screen()->availableGeometry().center();
    // The centre of a rectangle is rounded to whole pixels, so a difference of one is allowed.
    EXPECT_LE((report.frameGeometry().center() - middle).manhattanLength(), 1);
    report.hide();
}

TEST(IdReportText, At87PartsSelectTheMatchingAt89Row) {
    struct Case {
        uint8_t variant;
        const char* name;
        int row;
    };
    // Variants 1 and 3 lead to row 0, 2 and 4 to row 1. The name still says AT87, and the empty
    // voltageChoice means that the report asks for no change of voltage.
    for (const Case& c : {Case{1, "AT87F51", 0}, Case{2, "AT87F52", 1}, Case{3, "AT87LV51", 0},
                          Case{4, "AT87LV52", 1}}) {
        const IdReport report = MakeIdReport({0, 0x1E, 0x87, c.variant}, false, 5);
        EXPECT_EQ(report.controller, c.name);
        EXPECT_EQ(report.selectRow, c.row);
        EXPECT_FALSE(report.voltageChoice.has_value());
    }
}

} // namespace
