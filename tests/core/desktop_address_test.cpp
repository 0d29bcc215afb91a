#include "core/desktop_address.h"
#include "core/messages.h"
#include "platform/desktop_open.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* url;
    int result;
    const char* error;  // empty when the address opened
};

class OpenAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenAddress, SaysInPolishWhatTheSystemLacks)
{
    const AddressCase& c = GetParam();
    qel::RecordedDesktop desktop(c.result);
    QString error;
    try {
        qel::OpenAddressOrRaise(QString::fromUtf8(c.url));
    } catch (const EQelError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QString::fromUtf8(c.error));
    EXPECT_EQ(desktop.urls(), QStringList{QString::fromUtf8(c.url)});
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, OpenAddress,
    ::testing::Values(
        AddressCase{"https://www.qel.pl", qel::desktopOpened, ""},
        AddressCase{"https://www.qel.pl", qel::desktopNoProgram,
                    "%Nie mogę otworzyć strony: w systemie nie ma przeglądarki internetowej."},
        AddressCase{"http://www.qel.pl", qel::desktopFailure, "%Nie udało się otworzyć strony w przeglądarce."},
        AddressCase{"MAILTO:qel@qel.pl", qel::desktopNoProgram,
                    "%Nie mogę napisać listu: w systemie nie ma programu pocztowego."},
        AddressCase{"mailto:qel@qel.pl", qel::desktopFailure, "%Nie udało się otworzyć programu pocztowego."},
        AddressCase{"tel:221234567", qel::desktopNoProgram,
                    "%Nie mogę wybrać numeru: w systemie nie ma programu do dzwonienia (obsługującego adresy tel:)."},
        AddressCase{"tel:221234567", qel::desktopFailure,
                    "%Nie udało się przekazać numeru programowi do dzwonienia."}));

}  // namespace
