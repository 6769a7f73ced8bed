// Handlers of the attachment buttons (picture, sound, PDF); filled in by the entry
// attachments.
#include "mainwindow/frmmain.h"

void frmmain::OpenImage_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::DeleteImage_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::OpenSon_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::DeleteSon_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::SaveImage_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::DeletePDF_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::OpenPDF_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::SaveSon_Action(QToolButton *) { traceHandler(__func__); }
void frmmain::SavePDF_Action(QToolButton *) { traceHandler(__func__); }
