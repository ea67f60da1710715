// Stand-ins while the editor and mail processing are built; removed with
// their arrival.
#include "messages/mail_processing.h"
#include "messages/message_editor.h"

void MessageEditor() {}
void MailProcessing() {}
void ReviewMessages() {}
void ScanMessages() {}
void ListMessages() {}
void MassDelete() {}
