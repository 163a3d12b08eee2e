#pragma once
// The device table and its rows in Device1: loaded in ID order when a link
// starts, written back when it ends, so that RXID changes and names that the
// receivers reported while linked reach the database.

// Band number of an entry whose band name matches no band of the band table.
constexpr int NO_BAND = -1;

// Replaces the device table with the checked rows of Device1 in ID order
// (app/DeviceRows.h: skipped rows are reported once), at most
// DEVICE_TABLE_SIZE of them (later rows are left out). Every entry starts
// unanswered with no move pending (its previous ID is its ID), and no status
// record keeps a moved flag; poll counts are kept. The slots past them are
// free (id -1). Returns the number of entries.
int LoadDeviceTableFromDatabase();

// One update of Device1 per entry in use, keyed by the entry's serial ID:
// ID, Name, Port and the name of its band. An entry whose band the band
// table does not know leaves the row's BandID as it is. A failed update does
// not stop the others; the operator is told in one box which receivers and
// names were not stored, and why. Returns how many failed.
int WriteDeviceTableBack();
