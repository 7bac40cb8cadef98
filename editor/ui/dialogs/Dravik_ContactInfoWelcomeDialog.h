#pragma once
// The "Welcome to Dravik" dialog of the first start: it asks for the contact information of the
// person who typically uses this computer (Dravik_ContactInfo.h keeps the record and whether it
// was asked for).

// On the first start only, asks for the record in the "Welcome to Dravik" dialog. Whether the user
// confirms or cancels, the query is marked done and the configuration store saved at once.
void Dravik_QueryForInitialDefaultContactInfoIfNecessary();
