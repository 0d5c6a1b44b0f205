#include "AppFakes.h"
#include "SimWindowFixture.h"
#include "app/AppTexts.h"
#include "app/LanguageSwitch.h"
#include "app/THelpForm.h"
#include "app/TStartForm.h"
#include "app/TWarningForm.h"
#include "i18n/Format.h"
#include "i18n/Translation.h"
#include "ops/OpsTexts.h"
#include "view/FillDialog.h"
#include "view/FindDialog.h"
#include "view/GoToAddressDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <algorithm>
#include <map>

namespace {

// The language of the texts while a test runs; Russian again after it.
class LanguageScope {
public:
    explicit LanguageScope(const std::string& language) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage("ru"); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

bool isLanguageItem(const QObject* object) {
    // The language menu names each language in its own words, in every language.
    return object->objectName().startsWith(QStringLiteral("mnLanguage"));
}

// Every text a user reads on `window` (not on the windows it owns), keyed by where it stands.
std::multimap<std::string, std::string> textsOf(QWidget* window) {
    std::multimap<std::string, std::string> texts;
    auto add = [&](const QObject* object, const QString& what, const QString& text) {
        if (!text.isEmpty() && !isLanguageItem(object))
            texts.emplace(
                (window->objectName() + "/" + object->objectName() + " " + what).toStdString(),
                text.toStdString());
    };
    add(window, "title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->window() != window && !qobject_cast<QMenu*>(w))
            continue;
        add(w, "tooltip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, "label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, "button", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, "group", group->title());
        else if (auto* menu = qobject_cast<QMenu*>(w))
            add(w, "menu", menu->title());
        else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                add(w, "item", list->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(w, "tab", tabs->tabText(i));
        } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
            add(w, "page", browser->toPlainText());
        }
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        const auto* owner = qobject_cast<const QWidget*>(action->parent());
        if (!owner || owner->window() == window || qobject_cast<const QMenu*>(owner))
            add(action, "item", action->text());
    }
    return texts;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Apart from the names of the language menu, which are the same in every language (the help
// names them too).
void expectNoCyrillic(const std::multimap<std::string, std::string>& texts) {
    for (const auto& [where, text] : texts) {
        QString shown = QString::fromStdString(text);
        shown.remove(QString::fromUtf8(AppTexts::MenuLanguage))
            .remove(QString::fromUtf8(AppTexts::MenuLanguageRussian));
        EXPECT_FALSE(shown.contains(Cyrillic)) << where << ": " << text;
    }
}

void expectNoCyrillic(const std::string& where, const std::string& text) {
    EXPECT_FALSE(QString::fromStdString(text).contains(Cyrillic)) << where << ": " << text;
}

// Each label, button and check box of `window` is as large as its text asks (its size hint):
// nothing is cut.
void expectTextsFit(QWidget* window) {
    if (window->layout())
        window->layout()->activate();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->objectName() == "StatusPanel")
            continue; // the status bar's message gives way to the panels beside it
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QSize hint = w->sizeHint();
        EXPECT_LE(hint.width(), w->width())
            << window->objectName().toStdString() << "/" << w->objectName().toStdString() << " «"
            << text.toStdString() << "» is cut: needs " << hint.width() << ", has " << w->width();
        EXPECT_LE(hint.height(), w->height() + 2)
            << window->objectName().toStdString() << "/" << w->objectName().toStdString() << " «"
            << text.toStdString() << "» is cut: needs height " << hint.height() << ", has "
            << w->height();
    }
}

// The main window on the simulated programmer, walked through as a user would: every item of
// every menu (the dialogs they open answered by the fakes), the tool buttons and the chip
// group's buttons, then the windows that are not reached from the menus.
class WindowLanguage : public SimWindowFixture, public testing::WithParamInterface<const char*> {
protected:
    // Every window made on the way, the main one first.
    std::vector<QWidget*> walk() {
        state.FlashFileName = dir.path() + "/noname"; // where «Сохранить» writes
        form->show();
        for (QAction* item : form->menuBar()->findChildren<QAction*>()) {
            const QString name = item->objectName();
            // The conveyor waits for chips to be swapped (its own tests drive it); its menu
            // item, button and stop button are read with the window's texts.
            if (name.isEmpty() || item->menu() || isLanguageItem(item) || name == "mnExit" ||
                name == "mnConveyor")
                continue;
            item->trigger();
        }
        for (const char* button : {"ToolButton2", "ToolButton1", "tbReadChip", "tbChipWrite",
                                   "tbCompare", "tbCheck", "tbBlankCheck"})
            find<QToolButton>(button)->click();
        find<QPushButton>("btLockBits")->click();

        // The windows the menus do not open: made as the program makes them.
        m_made.push_back(std::make_unique<TWarningForm>());
        m_made.push_back(std::make_unique<FindDialog>());
        m_made.push_back(std::make_unique<FillDialog>());
        m_made.push_back(std::make_unique<GoToAddressDialog>(0x1234));
        auto help = std::make_unique<THelpForm>();
        help->showTopic(0);
        m_made.push_back(std::move(help));
        auto noPort = std::make_unique<THelpForm>();
        noPort->setObjectName("HelpNoPort");
        noPort->showTopic(110);
        m_made.push_back(std::move(noPort));
        FakePortOpener none({}, nullptr);
        auto start = std::make_unique<TStartForm>(m_startState, none, StartServices{});
        start->FormShow();
        m_made.push_back(std::move(start));
        form->readForm().show(Format(OpsTexts::ReadChipCaption, "FLASH"), 0, 100);
        form->writeForm().show(std::string(OpsTexts::ProgramEepromCaption), 0, 100);

        std::vector<QWidget*> windows{form.get()};
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != form.get() && !window->inherits("QMenu"))
                windows.push_back(window);
        return windows;
    }

    void TearDown() override {
        form->readForm().hide();
        form->writeForm().hide();
        m_made.clear();
        SimWindowFixture::TearDown();
    }

private:
    ProgramState m_startState;
    std::vector<std::unique_ptr<QWidget>> m_made;
};

} // namespace

TEST_P(WindowLanguage, EveryWindowFitsItsTexts) {
    const LanguageScope language(GetParam());
    create();
    for (QWidget* window : walk()) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        expectTextsFit(window);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowLanguage, testing::Values("ru", "en"));

using LanguageWalk = WindowLanguage;

TEST_F(LanguageWalk, WalkThroughMenusAndDialogsShowsNoCyrillic) {
    const LanguageScope language("en");
    create();
    const std::vector<QWidget*> windows = walk();
    ASSERT_GE(windows.size(), 12u);
    EXPECT_EQ(form->windowTitle(), "AT89C51/52/55 Programmer");
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        expectNoCyrillic(textsOf(window));
    }
    ASSERT_FALSE(prompts.messages.empty());
    for (const MessageRequest& message : prompts.messages) {
        expectNoCyrillic("caption", message.caption);
        expectNoCyrillic("message", message.text);
        expectNoCyrillic("detail", message.detail);
    }
    for (const auto* requests : {&prompts.openRequests, &prompts.saveRequests})
        for (const FileDialogRequest& request : *requests) {
            expectNoCyrillic("file dialog", request.title);
            expectNoCyrillic("file types", request.filter);
        }
}

TEST_F(LanguageWalk, RussianWindowKeepsItsTitleAndTexts) {
    create();
    EXPECT_EQ(form->windowTitle().toStdString(), "Программатор AT89C51/52/55");
    EXPECT_EQ(find<QMenu>("N10")->title().toStdString(), "&Настройки");
    EXPECT_EQ(find<QLabel>("Label4")->text().toStdString(), "Напряжение");
    EXPECT_EQ(find<QLabel>("Label5")->text().toStdString(), "программирования");
    EXPECT_EQ(box("cbAuto")->text().toStdString(), "Автоматическая");
    EXPECT_EQ(find<QLabel>("Label2")->text().toStdString(), "установка");
    EXPECT_EQ(find<QLabel>("Label3")->text().toStdString(), "параметров");
}

// The language menu switches the window that is open at once, the windows made later follow,
// the choice is saved, and switching back gives every Russian text exactly as it was.
TEST_F(LanguageWalk, LanguageMenuSwitchesTheOpenWindowAndBack) {
    create();
    form->show();
    const std::multimap<std::string, std::string> russian = textsOf(form.get());
    QAction* english = find<QAction>("mnLanguageEn");
    QAction* automatic = find<QAction>("mnLanguageAuto");
    QAction* russianItem = find<QAction>("mnLanguageRu");
    EXPECT_EQ(find<QMenu>("mnLanguage")->title().toStdString(), "Язык / Language");
    EXPECT_TRUE(automatic->isChecked());

    english->trigger();
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_EQ(services.log.back(), "save");
    EXPECT_EQ(form->windowSettings().Language, "en");
    EXPECT_EQ(form->windowTitle(), "AT89C51/52/55 Programmer");
    EXPECT_EQ(find<QMenu>("N10")->title(), "&Settings");
    EXPECT_EQ(find<QAction>("mnUndo")->text(), "&Undo");
    EXPECT_EQ(find<QToolButton>("tbReadChip")->toolTip(), "Read chip");
    EXPECT_EQ(find<QLabel>("Label4")->text(), "Programming");
    EXPECT_EQ(find<QLabel>("Label5")->text(), "voltage");
    EXPECT_EQ(find<QTabBar>("TabControl1Tabs")->tabText(0), "Flash");
    EXPECT_EQ(find<QLabel>("StatusPanel")->text(), "Ready");
    expectNoCyrillic(textsOf(form.get()));
    expectTextsFit(form.get());
    // A window made after the switch is in English.
    form->mnOptionClick();
    auto* options = form->findChild<QDialog*>("fmOption");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Settings");

    russianItem->trigger();
    EXPECT_EQ(CurrentLanguage(), "ru");
    EXPECT_EQ(form->windowSettings().Language, "ru");
    const std::multimap<std::string, std::string> again = textsOf(form.get());
    for (const auto& [where, text] : russian) {
        const auto [first, last] = again.equal_range(where);
        EXPECT_TRUE(
            std::any_of(first, last, [&](const auto& entry) { return entry.second == text; }))
            << where << " was «" << text << "»";
    }
    EXPECT_EQ(again.size(), russian.size());
    EXPECT_EQ(form->findChild<QDialog*>("fmOption"), nullptr); // hidden: made again when wanted
    form->mnOptionClick();
    EXPECT_EQ(form->findChild<QDialog*>("fmOption")->windowTitle().toStdString(), "Настройки");

    automatic->trigger(); // the environment of the tests gives Russian or English
    EXPECT_EQ(form->windowSettings().Language, "auto");
    SetLanguage("ru");
    UnloadQtTexts();
}

// The help that is open follows the switch to the other language's page.
TEST(HelpLanguage, OpenHelpShowsThePageOfTheNewLanguage) {
    THelpForm help;
    help.showTopic(110);
    EXPECT_TRUE(help.browser()->toPlainText().contains(Cyrillic));
    {
        const LanguageScope language("en");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&help, &change);
        EXPECT_EQ(help.browser()->source().toString(), "qrc:/help/en/noport.html");
        EXPECT_FALSE(help.browser()->toPlainText().contains(Cyrillic));
        EXPECT_EQ(HelpPage(0), ":/help/en/index.html");
    }
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&help, &change);
    EXPECT_EQ(help.browser()->source().toString(), "qrc:/help/noport.html");
}
