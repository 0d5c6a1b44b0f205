#include "AppTexts.h"
#include "Pictures.h"
#include "QtPrompts.h"
#include "THelpForm.h"
#include "TWarningForm.h"
#include "TfmOption.h"
#include "TfmVersion.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Options : public testing::Test {
protected:
    QCheckBox* box(const char* name) { return form.findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(name); }

    ProgramState state;
    int saves = 0;
    TfmOption form{state, [this] { ++saves; }};
};

TEST_F(Options, OpensWithTheValuesInForce) {
    state.EraseBeforeWrite = true;
    form.show();
    EXPECT_FALSE(box("cbEndMessage")->isChecked());
    EXPECT_TRUE(box("cbErase")->isChecked());
    EXPECT_FALSE(box("cbReadAfterErase")->isChecked());
    form.hide();
    state.EraseBeforeWrite = false;
    state.ReadAfterErase = true;
    form.show();
    EXPECT_FALSE(box("cbErase")->isChecked());
    EXPECT_TRUE(box("cbReadAfterErase")->isChecked());
    form.hide();
}

TEST_F(Options, CancelKeepsTheOptions) {
    form.show();
    box("cbEndMessage")->setChecked(true);
    button("btCancel")->click();
    EXPECT_FALSE(state.NotEndMessage);
    EXPECT_EQ(saves, 0);
    form.show();
    EXPECT_FALSE(box("cbEndMessage")->isChecked());
    form.hide();
}

TEST_F(Options, OkTakesTheOptionsWithoutSaving) {
    form.show();
    box("cbErase")->setChecked(true);
    box("cbReadAfterErase")->setChecked(true);
    button("btOk")->click();
    EXPECT_TRUE(state.EraseBeforeWrite);
    EXPECT_TRUE(state.ReadAfterErase);
    EXPECT_FALSE(state.NotEndMessage);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(form.isHidden());
}

TEST_F(Options, SaveTakesAndWritesThenCancelKeepsThem) {
    form.show();
    box("cbEndMessage")->setChecked(true);
    button("btSave")->click();
    EXPECT_TRUE(state.NotEndMessage);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(form.isHidden());
    button("btCancel")->click();
    EXPECT_TRUE(state.NotEndMessage);
}

TEST_F(Options, Texts) {
    EXPECT_EQ(form.windowTitle().toStdString(), AppTexts::OptionCaption);
    EXPECT_EQ(box("cbEndMessage")->text().toStdString(), AppTexts::OptionEndMessage);
    EXPECT_EQ(box("cbErase")->text().toStdString(), AppTexts::OptionErase);
    EXPECT_EQ(box("cbReadAfterErase")->text().toStdString(), AppTexts::OptionReadAfterErase);
    EXPECT_EQ(button("btCancel")->text().toStdString(), AppTexts::OptionCancel);
    EXPECT_EQ(button("btOk")->text().toStdString(), AppTexts::OptionOk);
    EXPECT_EQ(button("btSave")->text().toStdString(), AppTexts::OptionSave);
    // Left to right: cancel, OK, save.
    EXPECT_LT(button("btCancel")->x(), button("btOk")->x());
    EXPECT_LT(button("btOk")->x(), button("btSave")->x());
}

TEST(WarningWindow, TextsAndOkCloses) {
    TWarningForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), AppTexts::WarningCaption);
    EXPECT_EQ(form.size(), QSize(541, 231));
    const char* lines[] = {AppTexts::Warning1, AppTexts::Warning2, AppTexts::Warning3};
    for (int i = 0; i < 3; ++i) {
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), lines[i]);
        // Shrunk where needed, never cut.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
    form.show();
    form.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isHidden());
}

TEST(AboutWindow, PictureFillsItAndItsButtonClosesIt) {
    TfmVersion form;
    EXPECT_EQ(form.size(), QSize(588, 230));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    auto* button = form.findChild<QToolButton*>("SpeedButton1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(56, 158, 79, 34));
    form.show();
    button->click();
    EXPECT_TRUE(form.isHidden());
}

TEST(Pictures, ToolPicturesAndTheirDisabledLook) {
    for (int i = 0; i < Pictures::ToolPictureCount; ++i) {
        const QPixmap picture = Pictures::ToolPicture(i);
        EXPECT_EQ(picture.size(), QSize(48, 48));
        EXPECT_NE(picture.toImage(), Pictures::DisabledLook(picture).toImage()) << i;
        EXPECT_NE(picture.toImage(),
                  Pictures::ToolPicture((i + 1) % Pictures::ToolPictureCount).toImage())
            << i;
    }
    EXPECT_EQ(Pictures::AboutPicture().size(), QSize(588, 230));
    EXPECT_EQ(Pictures::AboutButtonPicture().size(), QSize(79, 34));
    EXPECT_EQ(Pictures::IdPicture().size(), QSize(45, 46));
}

QString helpText(const QString& page) {
    THelpForm form; // loads the resources
    QFile file(page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(Help, ContextsMapToPagesThatExist) {
    THelpForm form;
    EXPECT_EQ(HelpPage(110), ":/help/noport.html");
    EXPECT_EQ(HelpPage(0), ":/help/index.html");
    for (int context : {0, 110}) {
        form.showTopic(context);
        EXPECT_FALSE(form.browser()->toPlainText().isEmpty()) << context;
    }
}

TEST(Help, ContentsCoverEveryCommand) {
    const QString contents = helpText(":/help/index.html");
    // clang-format off
    const char* commands[] = {
        AppTexts::MenuOpen,    AppTexts::MenuSave,     AppTexts::MenuSaveAs,
        AppTexts::MenuExit,    AppTexts::MenuWrite,    AppTexts::MenuRead,
        AppTexts::MenuErase,   AppTexts::MenuCompare,  AppTexts::MenuIdentify,
        AppTexts::MenuPort,    AppTexts::MenuOption,   AppTexts::MenuAbout,
        AppTexts::MenuContents, AppTexts::Program,     AppTexts::ReadBits,
        AppTexts::ProgramBoth, AppTexts::OptionEndMessage, AppTexts::OptionErase,
        AppTexts::OptionReadAfterErase};
    // clang-format on
    for (const char* command : commands) {
        const QString caption = QString::fromUtf8(command).remove('&').trimmed();
        EXPECT_TRUE(contents.contains(caption)) << command;
    }
}

TEST(Help, LinksLeadToPagesAndAnchorsThatExist) {
    for (const QString& page : {QStringLiteral("index.html"), QStringLiteral("noport.html")}) {
        const QString text = helpText(":/help/" + page);
        const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            const QString file =
                target.section('#', 0, 0).isEmpty() ? page : target.section('#', 0, 0);
            const QString anchor = target.section('#', 1);
            const QString linked = helpText(":/help/" + file);
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(linked.contains("name=\"" + anchor + "\""))
                    << page.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

TEST(Help, PortPageTellsHowPortsMapOnLinux) {
    const QString page = helpText(":/help/noport.html");
    for (const char* needle :
         {"/dev/ttyS0", "/dev/ttyS3", "[Ports]", "TARNIX_COM1", "dialout", "Tarnix.ini"})
        EXPECT_TRUE(page.contains(needle)) << needle;
}

TEST(Help, ContentsTellTheKeysAndWhereTheSettingsLive) {
    const QString contents = helpText(":/help/index.html");
    const char* needles[] = {
        "нажмите Enter",     // editing a byte starts with Enter
        "~/.config/tarnix/", // Tarnix.ini of an installed program
        "Содержание (F1)",   // F1 opens this page
        "PageUp",
        "Ctrl+Home",
        "Ctrl+End",
        "Ctrl+G",             // the dump's keys
        "перетащенный мышью", // dropping a file
    };
    for (const char* needle : needles)
        EXPECT_TRUE(contents.contains(QString::fromUtf8(needle))) << needle;
}

TEST(QtPromptsText, LineBreaksAndFilters) {
    EXPECT_EQ(DisplayText("a\r\nb\r\n\r\nc"), "a\nb\n\nc");
    EXPECT_EQ(NameFilters("Файлы HEX|*.hex|Все файлы|*.*"),
              (QStringList{"Файлы HEX (*.hex)", "Все файлы (*.*)"}));
    EXPECT_EQ(NameFilters("Образы|*.bin;*.rom"), QStringList{"Образы (*.bin *.rom)"});
}

} // namespace
