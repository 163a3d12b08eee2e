#pragma once
// The rows of one query, walked from the first to the end and read by column
// name as text. A recordset whose query failed is "not open" and has no rows,
// so every reader's loop simply ends at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Recordset {
public:
    using Row = std::vector<std::optional<std::string>>;

    Recordset() = default;  // not open
    Recordset(std::vector<std::string> columns, std::vector<Row> rows);

    bool IsOpen() const { return m_open; }
    bool IsEOF() const { return m_position >= m_rows.size(); }
    void MoveNext();
    std::size_t RecordCount() const { return m_rows.size(); }

    // The current row's value as text; empty for NULL, for a column the query
    // does not have and past the end.
    std::string GetText(const std::string& column) const;
    // The text converted as the readers convert it: atoi and atof.
    int GetInt(const std::string& column) const;
    double GetDouble(const std::string& column) const;

private:
    bool m_open = false;
    std::vector<std::string> m_columns;
    std::vector<Row> m_rows;
    std::size_t m_position = 0;
};

using RecordsetPtr = std::shared_ptr<Recordset>;
