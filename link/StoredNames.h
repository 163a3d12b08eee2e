#pragma once
// After the link's end the strips show the names Device1 holds. A Set writes
// its name into the receiver's status record before the receiver has
// confirmed it, and a name the receivers reported may not have been stored:
// neither outlives the link on the panel.

#include <vector>

// Each receiver of the device table that answered on the link that ended:
// its status record takes the name Device1 holds for its serial, read on a
// connection of its own that never waits for another program's lock; when
// the file cannot be read at once, the name the receiver last reported (its
// entry's, which is what the link's end stored). Returns their RXIDs. Runs
// once the link's end has stored the table or given up, before the tables
// are cleared.
std::vector<int> TakeStoredNamesIntoRecords();
