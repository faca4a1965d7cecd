// Resource ids shared by the resource script and the code. The numbers are
// fixed by the templates.
#pragma once

// Dialog templates
#define IDD_MAIN                  101
#define IDD_EQUAL_PAYMENT         104
#define IDD_EQUAL_PRINCIPAL       105

// Icon group
#define IDI_APP                   105

// Main window
#define IDC_ABOUT                 1000
#define IDC_QUIT                  1001
#define IDC_OPEN_EQUAL_PAYMENT    1014
#define IDC_OPEN_EQUAL_PRINCIPAL  1016

// Calculators (IDC_QUIT above closes them too)
#define IDC_AMOUNT                1003
#define IDC_START_YEAR            1006
#define IDC_START_MONTH           1007
#define IDC_RATE                  1008
#define IDC_COUNT                 1009
#define IDC_TOTAL                 1010
#define IDC_MONTHLY               1013
#define IDC_CALCULATE             1014
#define IDC_EXPORT                1015
#define IDC_YEARLY                1016
#define IDC_RESULTS               1019

// Labels
#ifndef IDC_STATIC
#define IDC_STATIC                (-1)
#endif
