/*
 * Turns the VAT register's response bodies into records, accepting a body only when every field
 * has the expected JSON type and form. ResultOf is the shared first step for search and check
 * answers: it parses the document, takes the "result" object and requires a non-blank request id
 * and time. ReadSubject then checks a listed taxpayer field by field, with OptionalString and
 * OptionalDate treating a missing field the same as null. Refusal bodies are parsed on their own,
 * since they carry no "result". Any mismatch makes the public parser return nullopt, so a caller
 * never sees a partly filled answer.
 */
#include "whitelist/register_answer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// True only when text is exactly count characters and each lies in the ASCII range 0–9. For
// example, "12345" with count 5 passes, while "1234a" or "123456" does not.
bool AllDigits(const QString& text, qsizetype count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A field that is a string or null (missing counts as null); false for anything else.
bool OptionalString(const QJsonObject& o, const QString& key, QString* out)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        // out is cleared so that a reused field never keeps an earlier value.
        out->clear();
        return true;
    }
    // A number, bool, array or object here fails the whole subject rather than being converted.
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

bool OptionalDate(const QJsonObject& o, const QString& key, QString* out)
{
    // An empty string passes just like null. Any other text must parse as a real ISO date, so
    // "2026-02-30" fails.
    return OptionalString(o, key, out) && (out->isEmpty() || QDate::fromString(*out, Qt::ISODate).isValid());
}

// The object under "result" with its request identifier and time, both required.
std::optional<QJsonObject> ResultOf(const QByteArray& body, QString* requestId, QString* requestDateTime)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Malformed JSON fails here, and so does a well-formed top-level array or scalar.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue result = doc.object().value(QStringLiteral("result"));
    if (!result.isObject())
        return std::nullopt;
    const QJsonObject o = result.toObject();
    const QJsonValue id = o.value(QStringLiteral("requestId"));
    const QJsonValue time = o.value(QStringLiteral("requestDateTime"));
    // Identifiers made only of whitespace count as missing. The values that pass are stored
    // untrimmed.
    if (!id.isString() || id.toString().trimmed().isEmpty() || !time.isString() || time.toString().trimmed().isEmpty())
        return std::nullopt;
    *requestId = id.toString();
    *requestDateTime = time.toString();
    return o;
}

std::optional<VatSubject> ReadSubject(const QJsonObject& o, const QString& nip)
{
    VatSubject s;
    const QJsonValue name = o.value(QStringLiteral("name"));
    const QJsonValue number = o.value(QStringLiteral("nip"));
    const QJsonValue status = o.value(QStringLiteral("statusVat"));
    // name must hold more than whitespace. nip and statusVat only have to be strings at this
    // point; their form is checked below.
    if (!name.isString() || name.toString().trimmed().isEmpty() || !number.isString() || !status.isString())
        return std::nullopt;
    s.name = name.toString().trimmed();
    s.nip = number.toString();
    s.statusVat = status.toString();
    // The subject must be listed under exactly the NIP that was asked for. A reply about another
    // NIP, or one with a nip that is not ten plain digits, is discarded.
    if (!AllDigits(s.nip, 10) || s.nip != nip)
        return std::nullopt;
    // Only these three spellings are accepted, compared case-sensitively, so "czynny" rejects the
    // subject.
    if (s.statusVat != QStringLiteral("Czynny") && s.statusVat != QStringLiteral("Zwolniony") &&
        s.statusVat != QStringLiteral("Niezarejestrowany"))
        return std::nullopt;
    if (!OptionalString(o, QStringLiteral("regon"), &s.regon) || !OptionalString(o, QStringLiteral("krs"), &s.krs) ||
        !OptionalString(o, QStringLiteral("residenceAddress"), &s.residenceAddress) ||
        !OptionalString(o, QStringLiteral("workingAddress"), &s.workingAddress) ||
        !OptionalDate(o, QStringLiteral("registrationLegalDate"), &s.registrationLegalDate) ||
        !OptionalDate(o, QStringLiteral("removalDate"), &s.removalDate) ||
        !OptionalString(o, QStringLiteral("removalBasis"), &s.removalBasis))
        return std::nullopt;
    // REGON may be 9 or 14 digits and KRS must be 10, each only when present. An empty string from
    // the JSON counts as absent.
    if ((!s.regon.isEmpty() && !AllDigits(s.regon, 9) && !AllDigits(s.regon, 14)) ||
        (!s.krs.isEmpty() && !AllDigits(s.krs, 10)))
        return std::nullopt;
    const QJsonValue virtualAccounts = o.value(QStringLiteral("hasVirtualAccounts"));
    // A missing or null flag reads as false through toBool. A string such as "true" rejects the
    // subject.
    if (!virtualAccounts.isBool() && !virtualAccounts.isNull() && !virtualAccounts.isUndefined())
        return std::nullopt;
    s.hasVirtualAccounts = virtualAccounts.toBool();
    const QJsonValue accounts = o.value(QStringLiteral("accountNumbers"));
    if (!accounts.isUndefined() && !accounts.isNull()) {
        if (!accounts.isArray())
            return std::nullopt;
        // One malformed account rejects the whole subject, not just that entry. An empty array
        // leaves the list empty.
        for (const QJsonValue& a : accounts.toArray()) {
            if (!a.isString() || !IsRegisterAccountNumber(a.toString()))
                return std::nullopt;
            s.accountNumbers << a.toString();
        }
    }
    return s;
}

}  // namespace

bool IsRegisterAccountNumber(const QString& text)
{
    return AllDigits(text, 26);
}

std::optional<VatSearchAnswer> ParseVatSearchAnswer(const QByteArray& body, const QString& nip)
{
    VatSearchAnswer answer;
    const std::optional<QJsonObject> result = ResultOf(body, &answer.requestId, &answer.requestDateTime);
    if (!result)
        return std::nullopt;
    const QJsonValue subject = result->value(QStringLiteral("subject"));
    // A null subject means the NIP is not listed, so the answer is returned with subject empty. A
    // missing "subject" key is undefined rather than null, so it falls through to the check below
    // and is rejected.
    if (subject.isNull())
        return answer;
    if (!subject.isObject())
        return std::nullopt;
    answer.subject = ReadSubject(subject.toObject(), nip);
    if (!answer.subject)
        return std::nullopt;
    return answer;
}

std::optional<VatCheckAnswer> ParseVatCheckAnswer(const QByteArray& body)
{
    VatCheckAnswer answer;
    const std::optional<QJsonObject> result = ResultOf(body, &answer.requestId, &answer.requestDateTime);
    if (!result)
        return std::nullopt;
    const QJsonValue assigned = result->value(QStringLiteral("accountAssigned"));
    // The QJsonValue comparison needs a string equal to "TAK" or "NIE". A missing field, a bool or
    // any other text rejects the answer.
    if (assigned == QJsonValue(QStringLiteral("TAK")))
        answer.assigned = true;
    else if (assigned != QJsonValue(QStringLiteral("NIE")))
        return std::nullopt;
    return answer;
}

std::optional<VatRegisterRefusal> ParseVatRegisterRefusal(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue code = doc.object().value(QStringLiteral("code"));
    const QJsonValue message = doc.object().value(QStringLiteral("message"));
    // The message may be absent or null; toString below then reads it as empty.
    if (!code.isString() || !code.toString().startsWith(QStringLiteral("WL-")) || !(message.isString() || message.isNull() || message.isUndefined()))
        return std::nullopt;
    // After "WL-" exactly three digits must follow: "WL-113" passes, but "WL-1130" and "WL-11a" do
    // not.
    const QString digits = code.toString().mid(3);
    if (!AllDigits(digits, 3))
        return std::nullopt;
    return VatRegisterRefusal{code.toString(), message.toString().trimmed()};
}
