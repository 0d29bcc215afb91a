#pragma once

#include "contracts/contract.h"

// Prints the requested documents of the contract, copy by copy, in the print
// settings' text font with punch marks; true when every one went to paper.
bool PrintContract(TUmowa& contract, bool withContract, bool bill, bool receipt);
