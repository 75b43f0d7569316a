#pragma once

// The daily tip's data object "d_topic": the tip of the day out of table topic, one row,
// without retrieval arguments. Registered when the outside library is loaded.
inline constexpr const char* kTopicDataObject = "d_topic";

// The tips table as an older database lacks it, and its tips; the start-up upgrade runs both
// (each fails harmlessly once the table and its rows are there). resources/db/schema.sql
// holds the same table and rows for a new database.
extern const char* const kTopicCreateSql;
extern const char* const kTopicTipsSql;
