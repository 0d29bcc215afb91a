#pragma once

#include <QString>

// The program's way of sending e-mail: a finished message handed to the user's
// mail program, and the check of an address.

// Hands the message over: body, a line end, the extra lines, every empty line
// holding one blank; with plainLetters the text goes in plain Latin letters.
// The recipient's name always does, keeping only safe name characters. On
// failure the result is shown under the head line "Simple Mapi" and the result
// is false.
bool SendMailMapi(const QString& body, const QString& extraLines, const QString& subject, bool plainLetters,
                  const QString& address, const QString& name);

// The text the mail program gets: as SendMailMapi builds it.
QString MailNoteText(const QString& body, const QString& extraLines, bool plainLetters);

// The text of a result code: «MAPISendMail successfully sent the message.» ...
QString MailResultText(int code);

// Email: longer than 3 characters, with "@" and ".", no blank or ",", not of the
// blocked domain and not ending with "." (after trimming, case ignored).
// Loose (web addresses): at least 4 characters, no blank or ",".
enum class AddressCheck { Email, Loose };
bool IsValidEmail(const QString& text, AddressCheck check = AddressCheck::Email);

// The maker's support address: where the technical contact goes.
QString SupportMailAddress();
QString SupportMailName();
