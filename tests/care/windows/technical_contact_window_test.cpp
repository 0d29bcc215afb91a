/*
 * Tests the technical-contact wizard: its facts of this machine, tab order, the checks each page
 * makes on Next, mailing or printing the message, a failed mail, jumping to the last page, and
 * remembering choices. The fixture builds and shows the window. Helpers set components by name,
 * press Next, read the page index and fill the sender grid. reachTheLastPage walks through the
 * pages with valid input and stops on page 5. RecordedMail captures outgoing messages and
 * ScriptedPrompts records and answers each message box.
 */
#include "care/windows/technical_contact_window.h"

#include "care/mail.h"
#include "controls/tab_set_flat.h"
#include "controls/user_data_grid.h"
#include "core/interaction.h"
#include "core/session.h"
#include "pdf_text.h"
#include "platform/mail_program.h"
#include "print/print_settings.h"
#include "print/windows/print_job.h"
#include "scratch_home.h"
#include "widgets/component_access.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <memory>

namespace {

class TechnicalContactWindowTest : public ::testing::Test {
protected:
    // The window is shown at once so tests can compare visibility and focus order.
    TechnicalContactWindowTest() { w->show(); }

    void set(const char* name, const char* value)
    {
        QString error;
        // The error text is printed when a component can't be set.
        ASSERT_TRUE(SetComponent(w.get(), QString::fromLatin1(name), QString::fromUtf8(value), &error))
            << error.toStdString();
    }
    void next() { ClickComponent(w.get(), QStringLiteral("bDalej")); }
    int page() { return w->findChild<TqelTabSetFlat*>(QStringLiteral("ts"))->tabIndex(); }
    void fillSender(const char* email)
    {
        // Grid values are read by fixed positions, apart from the e-mail, whose position is looked
        // up by its label.
        auto* grid = w->findChild<TqelUserData*>(QStringLiteral("sgDane"));
        QStringList values = grid->values();
        values[0] = QStringLiteral("Łucja");
        values[1] = QStringLiteral("Żółtowska");
        values[3] = QStringLiteral("ul. Długa 5");
        values[5] = QStringLiteral("Łódź");
        values[grid->labels().indexOf(QStringLiteral("E-mail"))] = QString::fromUtf8(email);
        grid->setValues(values);
    }
    // Through the first four pages with everything in order.
    void reachTheLastPage()
    {
        set("rbTechnikalia", "1");
        next();
        fillSender("lucja@example.com");
        next();
        // Page 2 asks for nothing, so Next goes straight on to page 3, where the message text is
        // entered.
        next();
        set("mMeritum", "Wydruk harmonogramu\n\nnie działa.");
        next();
        // Page 4 also passes without input, leaving the wizard on page 5.
        next();
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    // The name given here appears in the first fact as "Mirtal, Qel".
    std::unique_ptr<TeKontaktTechniczny> w = std::make_unique<TeKontaktTechniczny>(QStringLiteral("Mirtal"));
};

TEST_F(TechnicalContactWindowTest, ShowsTheFactsOfThisMachine)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kontakt techniczny"));
    EXPECT_EQ(ComponentText(w.get(), QStringLiteral("lbTytul")), QStringLiteral("  Podstawowe informacje"));
    auto* facts = w->findChild<TqelUserInfo*>(QStringLiteral("sgInformacje"));
    // Eight facts are shown and none may be empty.
    ASSERT_EQ(facts->values().size(), 8);
    EXPECT_EQ(facts->values()[0], QStringLiteral("Mirtal, Qel"));
    for (const QString& value : facts->values())
        EXPECT_FALSE(value.isEmpty());
}

// The tab row, the page, then the buttons.
TEST_F(TechnicalContactWindowTest, TabFollowsTheReadingOrder)
{
    EXPECT_TRUE(TabFollows(w.get(), {QStringLiteral("ts"), QStringLiteral("rbTechnikalia"), QStringLiteral("bWstecz"),
                                     QStringLiteral("bDalej")}));
    w->hide();
}

struct PageCheck {
    int page;
    const char* error;
};

TEST_F(TechnicalContactWindowTest, EachPageChecksWhatItNeeds)
{
    qel::ScriptedPrompts prompts;
    next();
    // Next with no message kind chosen gives one prompt and stays on page 0.
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Wybierz rodzaj wiadomości!"));
    EXPECT_EQ(page(), 0);

    set("rbZlotaRybka", "1");
    next();
    EXPECT_EQ(page(), 1);
    // An address ending in a dot is rejected as invalid.
    fillSender("lucja@example.com.");
    next();
    EXPECT_EQ(prompts.asked().last().text, QStringLiteral("Musisz podać poprawny adres e-mail!"));
    fillSender("lucja@example.com");
    auto* grid = w->findChild<TqelUserData*>(QStringLiteral("sgDane"));
    QStringList values = grid->values();
    // A one-letter city counts as missing required data and keeps the wizard on page 1.
    values[5] = QStringLiteral("Ł");
    grid->setValues(values);
    next();
    EXPECT_EQ(prompts.asked().last().text, QStringLiteral("Musisz podać wszystkie wymagane dane!"));
    EXPECT_EQ(page(), 1);
    fillSender("lucja@example.com");
    next();
    next();
    EXPECT_EQ(page(), 3);
    set("mMeritum", " abc ");
    next();
    EXPECT_EQ(prompts.asked().last().text, QStringLiteral("Nie wpisałeś żadnego tekstu!"));
    EXPECT_EQ(page(), 3);
    // Four prompts in all, one for each refusal.
    EXPECT_EQ(prompts.asked().size(), 4);
}

TEST_F(TechnicalContactWindowTest, MailsTheMessageToSupportInPlainLetters)
{
    qel::RecordedMail mail;
    qel::ScriptedPrompts prompts;
    reachTheLastPage();
    EXPECT_EQ(page(), 5);
    next();
    ASSERT_EQ(mail.messages().size(), 1);
    const qel::MailMessage& m = mail.messages()[0];
    EXPECT_EQ(m.address, SupportMailAddress());
    EXPECT_TRUE(m.address.endsWith(QStringLiteral(".example.invalid")));
    EXPECT_EQ(m.subject, QStringLiteral("Mirtal - Kontakt techniczny"));
    // The mailed body uses CRLF, drops Polish diacritics ("dziala", "Zoltowska") and turns the
    // empty line into three spaces.
    EXPECT_TRUE(m.body.contains(QStringLiteral("Qel: Kontakt techniczny\r\nwygenerowano dnia: 21 grudnia 2002")))
        << m.body.toStdString();
    EXPECT_TRUE(m.body.contains(QStringLiteral("Wydruk harmonogramu\r\n   \r\nnie dziala."))) << m.body.toStdString();
    EXPECT_TRUE(m.body.contains(QStringLiteral("Nazwisko: Zoltowska")));
    EXPECT_TRUE(m.body.contains(QStringLiteral("program: Mirtal, Qel")));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_TRUE(prompts.asked()[0].text.contains(QStringLiteral("przekazana do Twojego programu pocztowego")));
    // A successful mail accepts the wizard after one confirmation prompt.
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(TechnicalContactWindowTest, PrintsTheMessageForPostOrFax)
{
    qel::InitPrintSettings();
    qel::ScriptedPrompts prompts;
    reachTheLastPage();
    set("rbPoczta", "1");
    const QString pdf = home.file(QStringLiteral("wiadomosc.pdf"));
    qel::Reply print;
    // The reply stands for the printer dialog choosing print, with the PDF path as its output
    // file.
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    prompts.answer(print);
    next();
    ASSERT_EQ(prompts.asked().size(), 2);
    // The first prompt is the print dialog for the message; the second tells the user to send the
    // printout by fax or post.
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Wiadomość dla QEL"));
    EXPECT_TRUE(prompts.asked()[1].text.contains(QStringLiteral("Wyślij wydruk do QEL faksem lub pocztą.")));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("faks"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Treść wiadomości:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Żółtowska")));
}

TEST_F(TechnicalContactWindowTest, AFailedMailKeepsTheWizardOpen)
{
    // A recorder started with mailNoMailProgram makes sending fail, so the wizard stays on page 5
    // and is not accepted.
    qel::RecordedMail mail(qel::mailNoMailProgram);
    qel::ScriptedPrompts prompts;
    reachTheLastPage();
    next();
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_TRUE(prompts.asked()[0].text.endsWith(QStringLiteral("Simple Mapi")));
    EXPECT_EQ(prompts.asked()[1].text, QStringLiteral("Nie udało się wysłać!"));
    EXPECT_EQ(page(), 5);
    EXPECT_NE(w->result(), QDialog::Accepted);
}

TEST_F(TechnicalContactWindowTest, JumpingToTheEndStillChecksThePages)
{
    qel::RecordedMail mail;
    qel::ScriptedPrompts prompts;
    set("rbTechnikalia", "1");
    set("ts", "5");
    next();
    EXPECT_TRUE(mail.messages().isEmpty());
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Musisz podać poprawny adres e-mail!"));
    EXPECT_EQ(page(), 1);
}

TEST_F(TechnicalContactWindowTest, RemembersTheChoices)
{
    set("rbZlotaRybka", "1");
    set("rbPoczta", "1");
    // The first window is destroyed before the second is built, and the new one, made without a
    // name, shows the choices made in the old one.
    w.reset();
    w = std::make_unique<TeKontaktTechniczny>();
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("rbZlotaRybka"))->property("checked").toBool());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("rbPoczta"))->property("checked").toBool());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("rbMailem"))->property("checked").toBool());
}

}  // namespace
