#pragma once
// Inserts rows into a database file with bound values, so names with quotes or
// any other text go in as they are.

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct DeviceRow {
    DeviceRow() = default;
    DeviceRow(int serialId, int id, std::string name, std::string band = "", int port = 0, int typeId = 0)
        : serialId(serialId), id(id), name(std::move(name)), band(std::move(band)), port(port), typeId(typeId) {}

    int serialId = 0;
    int id = 0;
    std::string name;
    std::string band;
    int port = 0;
    int typeId = 0;

    bool operator==(const DeviceRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DeviceRow& row);

struct BandRow {
    int number = 0;
    std::string name;
    double fr1 = 0, fr2 = 0, fr3 = 0, fr4 = 0;
};

struct ChannelRow {
    std::string band;
    std::string group;
    int channel = 0;
    double frequencyMhz = 0;
};

class DatabaseRows {
public:
    explicit DatabaseRows(std::string path) : m_path(std::move(path)) {}

    const DatabaseRows& Devices(const std::vector<DeviceRow>& rows) const;
    const DatabaseRows& Bands(const std::vector<BandRow>& rows) const;
    const DatabaseRows& Channels(const std::vector<ChannelRow>& rows) const;
    const DatabaseRows& Color(int id, int color) const;

    // Every Device1 row, by SerialID.
    std::vector<DeviceRow> StoredDevices() const;

private:
    std::string m_path;
};

}  // namespace testsupport
