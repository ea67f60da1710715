// Mail processing: the player's incoming messages. Each operation leaves a
// message in storage (the editor's) as it was, and puts the caller's command
// letters back.
#pragma once

// The menu of the editor's P: review, scan, list and mass delete.
void MailProcessing();
// What each command of the mail and scan menus does: MailHelp.Txt of the
// game directory, else the built-in text.
void ShowMailHelp();
// Every undeleted message to the player, each kept or let go; the message
// file is rebuilt without the ones let go once all were answered, so a call
// that ends meanwhile leaves it as it was.
void ReviewMessages();
// The player's undeleted messages one at a time: next, view, delete.
void ScanMessages();
// A table of every undeleted message the player sent or received, paged.
void ListMessages();
// Marks every message addressed to the player deleted, after a question;
// reports how many messages (not lines).
void MassDelete();
