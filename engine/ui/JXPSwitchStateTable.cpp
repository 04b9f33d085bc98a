/*
 * Holds one table for the whole process; clearing assigns a fresh table into it, so references
 * from get stay valid.
 */
#include "JXPSwitchStateTable.h"

namespace {

constexpr std::size_t kInitialBuckets = 8;

JXPSwitchStateTable::Table makeTable()
{
    JXPSwitchStateTable::Table table(kInitialBuckets);
    table.max_load_factor(1.0f);
    return table;
}

}  // namespace

JXPSwitchStateTable::Table& JXPSwitchStateTable::get()
{
    static Table table = makeTable();
    return table;
}

void JXPSwitchStateTable::clear()
{
    get() = makeTable();
}
