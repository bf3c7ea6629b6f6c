/*
 * Turns separated text into rows of string fields and finds them by position or by content.
 * openFile reads a file and appendText cuts it into lines, which split breaks into fields through
 * advquoted or advplain. Rows add up over successive calls, so users of the shared reader see one
 * common table. The index for content searches is built by the first lookup and dropped when text
 * is added; since that happens inside a const method, lookups from several threads need a lock.
 */
#include "HCSVFile.h"

#include <cctype>
#include <climits>
#include <memory>
#include <utility>

#include "platform/FileUtils.h"

namespace {

std::unique_ptr<HCSVFile> gSharedReader;

} // namespace

// Each character of separators splits on its own: with ",;" the line a,b;c gives three fields.
HCSVFile::HCSVFile(std::istream* /*stream*/, const std::string& separators) : separators_(separators) {}

HCSVFile* HCSVFile::sharedHCSVFile() {
    if (!gSharedReader) gSharedReader = std::make_unique<HCSVFile>(nullptr, ",");
    return gSharedReader.get();
}

// Pointers got earlier from sharedHCSVFile dangle after this; the next call there starts with an
// empty table.
void HCSVFile::destroyInstance() {
    gSharedReader.reset();
}

// An empty file counts as a failure, and a failure leaves the rows read so far as they were.
bool HCSVFile::openFile(const std::string& name) {
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(name, &ok);
    if (!ok || text.empty()) return false;
    appendText(text);
    return true;
}

void HCSVFile::appendText(const std::string& text) {
    std::vector<std::string> lines;
    // Empty lines are dropped, so row numbers count only the others. Lines are cut before quotes
    // are read, hence a quoted field cannot contain a line break.
    StringSplit(text, lines, "\n");
    firstRowOf_.clear(); // made again, rows and all, by the next lookup
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        const int count = split(fields, line);
        rows_.push_back(std::move(fields));
        if (count > columnCount_) columnCount_ = count;
    }
}

// Rows may differ in length, so the column is checked against its own row. An empty result can
// mean an empty field or a position outside the table.
std::string HCSVFile::getData(size_t row, size_t column) const {
    if (row >= rows_.size() || column >= rows_[row].size()) return std::string();
    return rows_[row][column];
}

int HCSVFile::findColsData(size_t column, const std::string& text) const {
    if (firstRowOf_.empty() && !rows_.empty()) {
        // One pass over every field, at the first lookup: linear in the table's size, however its rows'
        // widths vary, and nothing for the tables that are never searched.
        firstRowOf_.resize(static_cast<size_t>(columnCount_));
        // emplace keeps an existing entry and rows go upwards, so the lowest row wins: for the
        // rows "1,a" and "2,a", searching column 1 for "a" gives 0.
        for (size_t row = 0; row < rows_.size(); ++row)
            for (size_t c = 0; c < rows_[row].size(); ++c)
                firstRowOf_[c].emplace(rows_[row][c], static_cast<int>(row));
    }
    if (column >= firstRowOf_.size()) return -1;
    const auto found = firstRowOf_[column].find(text);
    return found == firstRowOf_[column].end() ? -1 : found->second;
}

// Runs of delimiters count as one and those at the ends add nothing: "a,,b" gives "a" and "b".
// split, in contrast, keeps empty fields.
void HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& parts,
                           const std::string& delimiters) {
    size_t begin = text.find_first_not_of(delimiters, 0);
    while (begin != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        begin = text.find_first_not_of(delimiters, end);
    }
}

int HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    fields.clear();
    std::string field;
    size_t i = 0;
    size_t j = 0;
    // j is the separator that ended the field, or the line's length. The body runs at least once,
    // so an empty line gives one empty field, and "a," gives "a" and an empty one: j = 1 is below
    // 2, so a second pass starts at the end of the line.
    do {
        if (i < line.size() && line[i] == '"')
            j = advquoted(line, field, i + 1);
        else
            j = advplain(line, field, i);
        fields.push_back(field);
        i = j + 1;
    } while (j < line.size());
    return static_cast<int>(fields.size());
}

// start may equal the line's length, which substr accepts and answers with an empty field. Quotes
// are ordinary characters here.
size_t HCSVFile::advplain(const std::string& line, std::string& field, size_t start) const {
    size_t end = line.find_first_of(separators_, start);
    if (end == std::string::npos) end = line.size();
    field = line.substr(start, end - start);
    return end;
}

size_t HCSVFile::advquoted(const std::string& line, std::string& field, size_t start) const {
    field.clear();
    size_t j = start;
    while (j < line.size()) {
        if (line[j] == '"') {
            // A doubled quote stands for one quote character and does not close the field, so
            // "x,""y""" reads as x,"y" with its comma kept.
            if (j + 1 < line.size() && line[j + 1] == '"') {
                field += '"';
                j += 2;
                continue;
            }
            // The closing quote: whatever follows it up to the next separator belongs to the field.
            const size_t after = j + 1;
            size_t end = line.find_first_of(separators_, after);
            if (end == std::string::npos) end = line.size();
            field.append(line, after, end - after);
            return end;
        }
        field += line[j];
        ++j;
    }
    // Without a closing quote the rest of the line, separators included, is the field.
    return line.size();
}

// Reads leading digits and ignores what follows: "12px" gives 12, and text without digits gives 0.
int HCSVFile::parseInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit is one above INT_MAX because INT_MIN has that magnitude and must still parse
        // exactly. Stopping here also keeps value far from overflowing, however long the digits
        // run.
        if (value > static_cast<long long>(INT_MAX) + 1) break; // already out of range: saturate below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
