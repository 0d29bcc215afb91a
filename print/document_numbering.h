#pragma once

#include "platform/datetime.h"

#include <QString>

#include <array>

// A document number: the prefix and the suffix are date patterns evaluated for
// the document's date, around the running number («UM/5/2002»). A "/" in a
// pattern prints as "/" whatever the program's date separator, and the letters
// c h t n s a p (either case) print as they stand even outside quotes.
QString NumberText(const QString& prefix, const QString& numberText, const QString& suffix, TDateTime date);

namespace qel {

// The kinds of document the family numbers, in the order the numbering window
// shows them, with their keys in the invoice set ("-Faktury").
enum NumberingKindIndex {
    nkVatInvoice, nkExportInvoice, nkBill, nkDeliveryNote, nkGoodsIssue, nkGoodsReceipt,
    nkCashReceipt, nkCashPayment, nkWorkContract, nkIncomingMail, nkOutgoingMail,
};
inline constexpr int kNumberingKindCount = nkOutgoingMail + 1;

struct NumberingKind {
    QString label;
    QString prefixKey;
    QString suffixKey;
    QString lastKey;
    QString defaultPrefix;
};

const std::array<NumberingKind, kNumberingKindCount>& NumberingKinds();

// One kind's patterns around its running number and the last number used.
struct DocumentNumbering {
    QString prefix;
    QString suffix;
    int lastNumber = 0;
    bool operator==(const DocumentNumbering&) const = default;
};

// The kind's default prefix, the suffix "/"yyyy and 0.
DocumentNumbering DefaultNumbering(int kind);

}  // namespace qel
