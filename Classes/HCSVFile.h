// The reader of every CSV table: the file's lines cut into rows of text fields.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <unordered_map>
#include <vector>

class HCSVFile {
public:
    /// An empty reader; every character of `separators` ends a field. The stream is not read (the
    /// tables always come through `openFile`).
    explicit HCSVFile(std::istream* stream = nullptr, const std::string& separators = ",");

    /// The process-wide reader with separator ",", made on first call. No table loads through it.
    static HCSVFile* sharedHCSVFile();
    /// Deletes the process-wide reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Reads the resource file `name` and appends its rows. False, leaving the reader unchanged,
    /// when the file is missing, unreadable or empty.
    bool openFile(const std::string& name);
    /// Appends the rows of `text` as if it were the content of a file.
    void appendText(const std::string& text);

    /// The field at (row, column); empty when either index is out of range.
    std::string getData(size_t row, size_t column) const;
    /// The first row whose field `column` equals `text` exactly; -1 when none does. Constant time on
    /// average (an index made at the first lookup after rows were added), so a caller may look up every
    /// field of a table.
    int findColsData(size_t column, const std::string& text) const;

    /// Number of rows read so far.
    size_t getRowCount() const { return rows_.size(); }
    /// The largest number of fields in any row read so far (0 when empty).
    int getColumnCount() const { return columnCount_; }
    /// Every row, row 0 first.
    const std::vector<std::vector<std::string>>& getRows() const { return rows_; }

    /// Cuts `text` into the non-empty runs between characters of `delimiters`, appended to `parts`.
    /// A run of delimiters yields nothing, so blank lines give no part.
    static void StringSplit(const std::string& text, std::vector<std::string>& parts,
                            const std::string& delimiters);
    /// Cuts one line into fields (replacing `fields`); returns the number of fields.
    int split(std::vector<std::string>& fields, const std::string& line) const;
    /// Reads an unquoted field starting at `start`; returns the position of the separator that ends
    /// it (or the line's length).
    size_t advplain(const std::string& line, std::string& field, size_t start) const;
    /// Reads a quoted field whose first character after the opening quote is at `start`; a doubled
    /// quote stands for one quote, and text after the closing quote up to the next separator is kept.
    /// Returns the position of that separator (or the line's length).
    size_t advquoted(const std::string& line, std::string& field, size_t start) const;

    /// The decimal conversion of the tables: optional leading white space, an optional sign, then
    /// digits up to the first other character; 0 without digits. Saturates at the int range.
    static int parseInt(const std::string& text);

private:
    std::vector<std::vector<std::string>> rows_;
    // Per column, each text and the first row that holds it in that column; empty until a lookup.
    mutable std::vector<std::unordered_map<std::string, int>> firstRowOf_;
    std::string separators_;
    int columnCount_ = 0;
};
