#pragma once

#include <QString>

class tQelList;

// The bank of an account number from the branch database: the branch's short
// bank name and name; "-" for no number, "» brak bazy banków" when there is no
// branch data, "» nie rozpoznany bank" for a sorting number no branch has.
QString BankOfAccount(const QString& accountNumber);
QString BankOfAccount(tQelList* branches, const QString& accountNumber);
// The bank's name alone: empty when the lookup finds none, with the reason
// ("-", "» brak bazy banków", "» nie rozpoznany bank") in hint.
QString BankNameOfAccount(const QString& accountNumber, QString* hint);
QString BankNameOfAccount(tQelList* branches, const QString& accountNumber, QString* hint);

// Replaces the banks database with the branches of the clearing house's text
// file (one branch a line, fields separated by TAB), saves it with a backup
// copy and tells how many banks it holds. Returns that number, or -1 when the
// file cannot be read (said in a message) or the database cannot be saved.
int ImportBankList(const QString& fileName);
int ImportBankList(tQelList& banks, const QString& fileName);

// Rebuilds the branch database from the banks database and saves it with a
// backup copy; false when it could not be saved.
bool BuildBranchList();
bool BuildBranchList(tQelList& banks, tQelList& branches);
