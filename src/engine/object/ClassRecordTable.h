// The start-up registration tables: one per area, naming the class record of every persistent
// class the area implements and the tables of the areas it links. The build writes them
// (tools/gen-class-table); start-up registers a table and everything it reaches, so every class
// linked into the program can be created by name, even one that no code refers to.
#pragma once

class CClassInfo;

struct CClassRecordTable {
    using CRecordFunction = CClassInfo* (*)();

    const char* m_pArea;
    const CRecordFunction* m_pRecords;
    unsigned int m_NumRecords;
    const CClassRecordTable* const* m_pLinks;
    unsigned int m_NumLinks;
};

// Registers every record of the table and of every table it reaches (each table once, links
// first) with the class registry. Registering again changes nothing. Answers the number of
// tables visited.
unsigned int RegisterClassRecordTable(const CClassRecordTable* table);
