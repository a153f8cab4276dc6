#pragma once
// The functions of libxlsxwriter the workbook writer calls, reached through one table.
//
// On Linux the library is loaded at first use with its own dependencies bound first: it zips
// through the system's minizip, whose function names QuaZip (the program's .xlsx reader) also
// exports with other arguments, and in one process the first library loaded would answer both.
// Elsewhere each library binds its own imports, and the table holds the linked functions.
#include <QString>
#include <xlsxwriter.h>

#define LXLSX_FUNCTIONS(X)                                                                                            \
    X(workbook_new)                                                                                                   \
    X(workbook_add_worksheet)                                                                                         \
    X(workbook_add_format)                                                                                            \
    X(workbook_set_properties)                                                                                        \
    X(workbook_close)                                                                                                 \
    X(worksheet_write_string)                                                                                         \
    X(worksheet_write_number)                                                                                         \
    X(worksheet_write_datetime)                                                                                       \
    X(worksheet_write_blank)                                                                                          \
    X(worksheet_merge_range)                                                                                          \
    X(worksheet_set_row)                                                                                              \
    X(worksheet_set_column)                                                                                           \
    X(worksheet_set_paper)                                                                                            \
    X(worksheet_set_portrait)                                                                                         \
    X(worksheet_set_margins)                                                                                          \
    X(worksheet_fit_to_pages)                                                                                         \
    X(format_set_bold)                                                                                                \
    X(format_set_font_size)                                                                                           \
    X(format_set_border)                                                                                              \
    X(format_set_text_wrap)                                                                                           \
    X(format_set_align)                                                                                               \
    X(format_set_num_format)                                                                                          \
    X(lxw_strerror)

struct LXlsxApi {
#define LXLSX_MEMBER(name) decltype(&::name) name = nullptr;
    LXLSX_FUNCTIONS(LXLSX_MEMBER)
#undef LXLSX_MEMBER

    // The table, loaded once; null (and the reason in error) when the library is missing.
    static const LXlsxApi *Get(QString *error = nullptr);
};
