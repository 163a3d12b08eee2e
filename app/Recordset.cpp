/*
 * Serves query results from memory. A cursor position walks the rows, and each reader finds its
 * column with platform::SameColumnName and returns the text.
 */
#include "app/Recordset.h"

#include "platform/SqliteConnection.h"

#include <cstdlib>

Recordset::Recordset(std::vector<std::string> columns, std::vector<Row> rows)
    : m_open(true), m_columns(std::move(columns)), m_rows(std::move(rows)) {}

void Recordset::MoveNext() {
    // Stops at the end, so calls past EOF do nothing.
    if (!IsEOF()) ++m_position;
}

std::string Recordset::GetText(const std::string& column) const {
    if (IsEOF()) return {};
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (!platform::SameColumnName(m_columns[i], column)) continue;
        const Row& row = m_rows[m_position];
        // A row shorter than the column list reads as empty in its missing cells.
        return (i < row.size() && row[i].has_value()) ? *row[i] : std::string();
    }
    return {};
}

// atoi gives 0 for empty or non-numeric text, so NULL, missing columns and EOF all read as 0.
int Recordset::GetInt(const std::string& column) const { return std::atoi(GetText(column).c_str()); }

double Recordset::GetDouble(const std::string& column) const { return std::atof(GetText(column).c_str()); }
