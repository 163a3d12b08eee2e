#pragma once
// The recorder tests' fixture: empty tables and the real reply decoder, with
// level reports dispatched as the receive thread would and the recording
// state of a record read under the tables' lock.

#include "tests/support/ReplyTest.h"

namespace scantest {

class RecorderTest : public linktest::ReplyTest {
protected:
    // A level report of a receiver whose status reply has arrived: the record is its own.
    void Report(int rxid, int rf1, int rf2, int endBit = 0) {
        {
            SharedTablesLock lock;
            Record(rxid).rxid = rxid;
        }
        testpeer::LevelReply reply;
        reply.rxid = rxid;
        reply.rf1Level = rf1;
        reply.rf2Level = rf2;
        reply.scanPoint = endBit;
        Dispatch(reply);
    }
    static std::uint8_t Recording(int rxid) {
        SharedTablesLock lock;
        return Record(rxid).recording;
    }
    static int Pending(int rxid) {
        SharedTablesLock lock;
        return Record(rxid).historyCount;
    }
    static void SetSquelch(int rxid, int setting) {
        SharedTablesLock lock;
        Record(rxid).squelch = setting;
    }
};

}  // namespace scantest
