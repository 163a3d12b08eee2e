#pragma once
// The sweep state that the reply decoder keeps in the scan buffer, as the
// sweep dialogs end a sweep of their own.

// Clears the scanning and sweep-done flags under the tables' lock; true when
// a sweep was running, so the caller tells the unit to stop it.
bool TakeScanningFlag();
