// libFuzzer target: any bytes read as the VAT register's answers give either
// nothing or a whole answer: a subject under the NIP asked, with one of the
// three statuses and accounts of 26 digits, a request identifier always; that
// answer written back as the register's JSON reads to the same answer.

#include "whitelist/register_answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The NIP that every search answer is parsed against. Any subject the parser returns must carry
// exactly this text.
const QString kNip = QStringLiteral("5260001246");

// Empty text is written as JSON null rather than "", so the round trip hands the parser null for
// every optional field left empty.
QJsonValue OrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Writes a parsed answer back as compact {"result":{...}}, with subject null when the answer has
// none. name, nip and statusVat are always written as strings, even when empty.
QByteArray SearchJson(const VatSearchAnswer& a)
{
    QJsonObject result{{QStringLiteral("requestId"), a.requestId}, {QStringLiteral("requestDateTime"), a.requestDateTime}};
    if (!a.subject) {
        result.insert(QStringLiteral("subject"), QJsonValue());
    } else {
        const VatSubject& s = *a.subject;
        result.insert(QStringLiteral("subject"),
                      QJsonObject{{QStringLiteral("name"), s.name},
                                  {QStringLiteral("nip"), s.nip},
                                  {QStringLiteral("statusVat"), s.statusVat},
                                  {QStringLiteral("regon"), OrNull(s.regon)},
                                  {QStringLiteral("krs"), OrNull(s.krs)},
                                  {QStringLiteral("residenceAddress"), OrNull(s.residenceAddress)},
                                  {QStringLiteral("workingAddress"), OrNull(s.workingAddress)},
                                  {QStringLiteral("registrationLegalDate"), OrNull(s.registrationLegalDate)},
                                  {QStringLiteral("removalDate"), OrNull(s.removalDate)},
                                  {QStringLiteral("removalBasis"), OrNull(s.removalBasis)},
                                  {QStringLiteral("accountNumbers"), QJsonArray::fromStringList(s.accountNumbers)},
                                  {QStringLiteral("hasVirtualAccounts"), s.hasVirtualAccounts}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), result}}).toJson(QJsonDocument::Compact);
}

// Compares every field. The account lists must match in order and in count.
bool SameSubject(const VatSubject& a, const VatSubject& b)
{
    return a.name == b.name && a.nip == b.nip && a.statusVat == b.statusVat && a.regon == b.regon && a.krs == b.krs &&
           a.residenceAddress == b.residenceAddress && a.workingAddress == b.workingAddress &&
           a.registrationLegalDate == b.registrationLegalDate && a.removalDate == b.removalDate &&
           a.removalBasis == b.removalBasis && a.accountNumbers == b.accountNumbers &&
           a.hasVirtualAccounts == b.hasVirtualAccounts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The body is tried against all three parsers in turn, so it may parse as more than one kind
    // of answer, or as none.
    if (const std::optional<VatSearchAnswer> a = ParseVatSearchAnswer(body, kNip)) {
        // A returned answer needs a non-blank request id and date-time, whether or not it has a
        // subject.
        if (a->requestId.trimmed().isEmpty() || a->requestDateTime.trimmed().isEmpty())
            std::abort();
        if (a->subject) {
            const VatSubject& s = *a->subject;
            if (s.nip != kNip || s.name.trimmed().isEmpty())
                std::abort();
            // The only statuses accepted are these three exact spellings.
            if (s.statusVat != QStringLiteral("Czynny") && s.statusVat != QStringLiteral("Zwolniony") &&
                s.statusVat != QStringLiteral("Niezarejestrowany"))
                std::abort();
            for (const QString& account : s.accountNumbers) {
                // Each account must pass the register's account check.
                if (!IsRegisterAccountNumber(account))
                    std::abort();
            }
        }
        // Reparsing the written JSON must give the same request fields, the same presence of a
        // subject and an equal subject.
        const std::optional<VatSearchAnswer> again = ParseVatSearchAnswer(SearchJson(*a), kNip);
        if (!again || again->requestId != a->requestId || again->requestDateTime != a->requestDateTime ||
            again->subject.has_value() != a->subject.has_value() || (a->subject && !SameSubject(*a->subject, *again->subject)))
            std::abort();
    }
    if (const std::optional<VatCheckAnswer> c = ParseVatCheckAnswer(body)) {
        // A check answer is only required to carry a non-blank request id.
        if (c->requestId.trimmed().isEmpty())
            std::abort();
    }
    if (const std::optional<VatRegisterRefusal> r = ParseVatRegisterRefusal(body)) {
        // The code must be "WL-" followed by exactly three more characters. The message must have
        // no surrounding whitespace.
        if (r->code.size() != 6 || !r->code.startsWith(QStringLiteral("WL-")) || r->message != r->message.trimmed())
            std::abort();
    }
    return 0;
}
