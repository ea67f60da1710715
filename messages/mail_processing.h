// Mail processing: the player's incoming messages.
#pragma once

// The menu of the editor's P: review, scan, list and mass delete.
void MailProcessing();
// Every undeleted message to the player, each kept or let go; the message
// file is rebuilt without the ones let go.
void ReviewMessages();
void ScanMessages();
void ListMessages();
void MassDelete();
