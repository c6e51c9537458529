// The media statements: play, prepare and record.
#pragma once

// Registers "play", "prepare" and "record" with the statement factory.
void ZnMediaStatementsRegister();
// "record" alone (statement_record.cpp); ZnMediaStatementsRegister calls it.
void ZnRecordStatementRegister();
