// The page's glue. It reads the fields, keeps the inputs of every
// calculation in the address, so that a reload, Back and a shared link land
// on the same figures, and shows what the core returns. Every figure, text,
// message and document comes from the core (pelmaro-core.js); nothing here
// computes a schedule or knows a rule of one.
(function () {
  'use strict';

  var MAX_SCENARIOS = 4;
  // The core loads after this script has wired the forms; until then they
  // take typing, and what is asked for is kept in the address and shown
  // once the core has loaded.
  var CORE_SCRIPT = 'pelmaro-core.js';
  var core = null;
  var exportAsked = null;  // a calculator's export asked for before then
  // The inputs of the calculations shown, as the address holds them.
  var shown = emptyState();

  function emptyState() {
    return { plan: null, scenarios: [], borrowable: null, ep: null, epr: null };
  }

  function $(id) { return document.getElementById(id); }

  // ---- Reading and filling the forms ---------------------------------------

  var PLAN_FIELDS = [
    // [member, address key, element id]
    ['amount', 'amount', 'plan-amount'],
    ['year', 'year', 'plan-year'],
    ['month', 'month', 'plan-month'],
    ['rate', 'rate', 'plan-rate'],
    ['count', 'count', 'plan-count'],
    ['countUnit', 'count-unit', 'plan-count-unit'],
    ['interest', 'interest', 'plan-interest'],
    ['fee', 'fee', 'plan-fee'],
    ['feeUnit', 'fee-unit', 'plan-fee-unit'],
    ['bonus', 'bonus', 'plan-bonus'],
    ['bonusMonths', 'bonus-months', 'plan-bonus-months'],
    ['review', 'review', 'plan-review']
  ];
  // The question of the prepayment that finishes the loan by a month, kept
  // in the address only when it is asked.
  var QUESTION_FIELDS = [
    ['finishBy', 'finish-by', 'plan-finish-by'],
    ['prepayAt', 'prepay-at', 'plan-prepay-at'],
    ['prepayAtRepeat', 'prepay-at-repeat', 'plan-prepay-at-repeat'],
    ['prepayAtTo', 'prepay-at-to', 'plan-prepay-at-to']
  ];
  // The mortgage tax credit's, kept in the address only when one is given.
  var CREDIT_FIELDS = [
    ['moveIn', 'move-in', 'plan-move-in'],
    ['home', 'home', 'plan-home'],
    ['standard', 'standard', 'plan-standard'],
    ['youngFamily', 'young-family', 'plan-young-family'],
    ['permit', 'permit', 'plan-permit'],
    ['debtShare', 'debt-share', 'plan-debt-share'],
    ['ownershipShare', 'ownership-share', 'plan-ownership-share'],
    ['price', 'price', 'plan-price'],
    ['residentialShare', 'residential-share', 'plan-residential-share'],
    ['incomeTax', 'income-tax', 'plan-income-tax'],
    ['taxableIncome', 'taxable-income', 'plan-taxable-income']
  ];
  // The rise scenarios', kept in the address likewise.
  var RISE_FIELDS = [
    ['rise', 'rise', 'plan-rise'],
    ['riseFrom', 'rise-from', 'plan-rise-from'],
    ['riseStep', 'rise-step', 'plan-rise-step'],
    ['riseEvery', 'rise-every', 'plan-rise-every'],
    ['riseTimes', 'rise-times', 'plan-rise-times']
  ];
  // A loan's label and borrower when loans are taken together, kept in the
  // address only when one is given.
  var NAME_FIELDS = [
    ['label', 'label', 'plan-label'],
    ['borrower', 'borrower', 'plan-borrower']
  ];
  var ALL_PLAN_FIELDS = PLAN_FIELDS.concat(CREDIT_FIELDS, RISE_FIELDS, QUESTION_FIELDS, NAME_FIELDS);
  var PREPAYMENT_FIELDS = ['date', 'amount', 'mode', 'repeat', 'to'];
  var RATE_CHANGE_FIELDS = ['date', 'kind', 'rate'];
  var CALCULATOR_FIELDS = ['amount', 'year', 'month', 'rate', 'count', 'period'];
  var BORROWABLE_FIELDS = ['by', 'budget', 'income', 'ratio', 'rate', 'count', 'countUnit'];

  function checkedValue(form, name) {
    var checked = form.querySelector('input[name="' + name + '"]:checked');
    return checked ? checked.value : '';
  }

  function setChecked(form, name, value) {
    var radios = form.querySelectorAll('input[name="' + name + '"]');
    for (var i = 0; i < radios.length; ++i) {
      radios[i].checked = radios[i].value === value || (i === 0 && !value);
    }
  }

  function rowValues(list, names) {
    return Array.prototype.map.call(list.children, function (row) {
      var values = {};
      names.forEach(function (name) { values[name] = row.querySelector('[name="' + name + '"]').value; });
      return values;
    });
  }

  // A check box's value is its own when checked, else empty.
  function fieldValue(element) {
    return element.type === 'checkbox' ? (element.checked ? element.value : '') : element.value;
  }

  function setFieldValue(element, value) {
    if (element.type === 'checkbox') {
      element.checked = value === element.value;
      return;
    }
    element.value = value;
    if (element.tagName === 'SELECT' && element.selectedIndex < 0) {
      element.selectedIndex = 0;
    }
  }

  // The plan's fields as the core reads them (as typed until it has
  // loaded): what the page shows and keeps. Loans taken together are the
  // first loan's fields with the others' in moreLoans.
  function readPlanForm() {
    var typed = typedPlanForm();
    if (!core) {
      return typed;
    }
    var readable = core.readablePlanFields(typed);
    readable.moreLoans = typed.moreLoans.map(function (loan) { return core.readablePlanFields(loan); });
    return readable;
  }

  function typedPlanForm() {
    var fields = typedLoanForm(0);
    fields.moreLoans = [];
    for (var loan = 1; loan < loanCount(); ++loan) {
      fields.moreLoans.push(typedLoanForm(loan));
    }
    return fields;
  }

  // The loans after the first are copies of its parts, each element's id
  // (and each reference to one) prefixed by its loan: loan2-plan-amount.
  function loanId(loan, id) {
    return loan ? 'loan' + (loan + 1) + '-' + id : id;
  }

  function loanOf(element) {
    var part = element.closest('.loan');
    return part ? Number(part.dataset.loan) : 0;
  }

  function loanCount() {
    return 1 + $('more-loans').children.length;
  }

  // The rise scenarios are the first loan's alone, absent from the others.
  function typedLoanForm(loan) {
    var fields = { method: checkedValue($('plan-form'), loanId(loan, 'method')) };
    ALL_PLAN_FIELDS.forEach(function (f) {
      var element = $(loanId(loan, f[2]));
      fields[f[0]] = element ? fieldValue(element) : '';
    });
    fields.prepayments = rowValues($(loanId(loan, 'prepayment-rows')), PREPAYMENT_FIELDS);
    fields.rateChanges = rowValues($(loanId(loan, 'rate-change-rows')), RATE_CHANGE_FIELDS);
    return fields;
  }

  // The review is equal payment's choice, the interest basis equal
  // principal's; the other method's is not offered.
  function showMethodChoices(loan) {
    var principal = checkedValue($('plan-form'), loanId(loan, 'method')) === 'equal-principal';
    $(loanId(loan, 'plan-interest')).disabled = !principal;
    $(loanId(loan, 'plan-review')).disabled = principal;
  }

  function fillPlanForm(fields) {
    var more = fields.moreLoans || [];
    setLoanCount(1 + more.length);
    fillLoanForm(0, fields);
    more.forEach(function (loan, i) { fillLoanForm(i + 1, loan); });
  }

  function fillLoanForm(loan, fields) {
    setChecked($('plan-form'), loanId(loan, 'method'), fields.method);
    ALL_PLAN_FIELDS.forEach(function (f) {
      var element = $(loanId(loan, f[2]));
      if (element) {
        setFieldValue(element, fields[f[0]]);
      }
    });
    if (hasCredit(fields)) {
      $(loanId(loan, 'plan-credit')).open = true;
    }
    ['prepayment', 'rate-change'].forEach(function (kind) {
      $(loanId(loan, kind + '-rows')).textContent = '';
      fields[kind === 'prepayment' ? 'prepayments' : 'rateChanges'].forEach(function (values) {
        addRow(kind, loan, values);
      });
    });
    showMethodChoices(loan);
  }

  // ---- Loans taken together ----------------------------------------------------

  var MAX_LOANS = 4;
  var ID_ATTRIBUTES = ['id', 'for', 'aria-describedby', 'aria-labelledby'];

  // A loan after the first: a copy of the first loan's parts as the page
  // was written (its defaults, no rows), under its own heading.
  function newLoan(loan) {
    var part = document.createElement('div');
    part.className = 'loan';
    part.dataset.loan = String(loan);
    part.setAttribute('role', 'group');
    part.setAttribute('aria-labelledby', loanId(loan, 'plan-loan-title'));
    var title = $('plan-loan-title').cloneNode(true);
    title.textContent = 'ローン' + (loan + 1);
    title.hidden = false;
    part.appendChild(title);
    Array.prototype.forEach.call(document.querySelectorAll('#plan-form > [data-loan-part]'), function (original) {
      part.appendChild(original.cloneNode(true));
    });
    var remove = document.createElement('button');
    remove.type = 'button';
    remove.className = 'remove-loan';
    remove.textContent = 'ローン' + (loan + 1) + 'を削除';
    part.appendChild(remove);
    renameIds(part, loan);
    part.querySelector('.loan-name').hidden = false;
    Array.prototype.forEach.call(part.querySelectorAll('ol.rows'), function (rows) { rows.textContent = ''; });
    Array.prototype.forEach.call(part.querySelectorAll('.error, output.read'), function (text) {
      text.textContent = '';
    });
    Array.prototype.forEach.call(part.querySelectorAll('[aria-invalid]'), function (input) {
      input.removeAttribute('aria-invalid');
    });
    Array.prototype.forEach.call(part.querySelectorAll('input, select'), resetToDefault);
    part.querySelector('details').open = false;
    return part;
  }

  function renameIds(part, loan) {
    [part].concat(Array.prototype.slice.call(part.querySelectorAll('*'))).forEach(function (element) {
      ID_ATTRIBUTES.forEach(function (name) {
        var ids = element.getAttribute(name);
        if (ids && element !== part) {
          element.setAttribute(name, ids.split(' ').map(function (id) { return loanId(loan, id); }).join(' '));
        }
      });
      if (element.type === 'radio') {
        element.name = loanId(loan, element.name);
      }
    });
  }

  function resetToDefault(input) {
    if (input.tagName === 'SELECT') {
      Array.prototype.forEach.call(input.options, function (option) { option.selected = option.defaultSelected; });
      if (!Array.prototype.some.call(input.options, function (option) { return option.defaultSelected; })) {
        input.selectedIndex = 0;
      }
    } else if (input.type === 'radio' || input.type === 'checkbox') {
      input.checked = input.defaultChecked;
    } else {
      input.value = input.defaultValue;
    }
  }

  // With two loans or more, each loan shows its heading, label and
  // borrower, and the rise scenarios (a single loan's) step aside.
  function setLoanCount(count) {
    var more = $('more-loans');
    while (more.children.length > count - 1) {
      more.lastElementChild.remove();
    }
    while (more.children.length < count - 1) {
      var loan = more.children.length + 1;
      more.appendChild(newLoan(loan));
      showMethodChoices(loan);
    }
    var together = count > 1;
    $('plan-loan-title').hidden = !together;
    $('plan-loan-name').hidden = !together;
    $('rise').hidden = together;
    $('add-loan').disabled = count >= MAX_LOANS;
  }

  function addLoan() {
    if (loanCount() >= MAX_LOANS) {
      return;
    }
    setLoanCount(loanCount() + 1);
    $(loanId(loanCount() - 1, 'plan-amount')).focus();
    markChanged();
  }

  // The loans after it move up, each under its new number.
  function removeLoan(loan) {
    var fields = typedPlanForm();
    fields.moreLoans.splice(loan - 1, 1);
    fillPlanForm(fields);
    var next = Math.min(loan, loanCount() - 1);
    $(next ? loanId(next, 'plan-amount') : 'add-loan').focus();
    markChanged();
  }

  var rowSerial = 0;

  // A prepayment or rate-change row of a loan, added in place; its remove
  // button hands the focus on, so that the keyboard does not lose its place.
  function addRow(kind, loan, values) {
    var list = $(loanId(loan, kind + '-rows'));
    var row = $(kind + '-row').content.firstElementChild.cloneNode(true);
    var serial = ++rowSerial;
    var error = row.querySelector('.error');
    error.id = kind + '-error-' + serial;
    var read = row.querySelector('output.read');
    if (read) {
      read.id = kind + '-read-' + serial;
    }
    Array.prototype.forEach.call(row.querySelectorAll('input, select'), function (input) {
      input.id = kind + '-' + input.name + '-' + serial;
      input.setAttribute('aria-describedby', (read && input.name === 'rate' ? read.id + ' ' : '') + error.id);
      if (values && values[input.name] !== undefined) {
        input.value = values[input.name];
        if (input.tagName === 'SELECT' && input.selectedIndex < 0) {
          input.selectedIndex = 0;
        }
      }
    });
    var remove = row.querySelector('button.remove');
    var label = kind === 'prepayment' ? '繰上げ返済' : '金利の変化';
    remove.addEventListener('click', function () {
      var next = row.nextElementSibling || row.previousElementSibling;
      row.remove();
      renumber(list, label);
      markChanged();
      (next ? next.querySelector('input') : $(loanId(loan, 'add-' + kind))).focus();
    });
    list.appendChild(row);
    renumber(list, label);
    return row;
  }

  // Each row says which one it is, for its remove button's name.
  function renumber(list, label) {
    Array.prototype.forEach.call(list.children, function (row, i) {
      row.querySelector('button.remove').setAttribute('aria-label', label + ' ' + (i + 1) + ' を削除');
    });
  }

  // A radio group's value is its checked button's.
  function readFields(form, names) {
    var fields = {};
    names.forEach(function (name) {
      fields[name] = form.elements[name] ? form.elements[name].value : '';
    });
    return fields;
  }

  function fillFields(form, names, fields) {
    names.forEach(function (name) {
      // A menu without the value (an address made before it had one)
      // takes its first choice.
      if (form.elements[name]) {
        setFieldValue(form.elements[name], fields[name]);
      }
    });
  }

  // ---- The address ------------------------------------------------------------

  function given(fields, group) {
    return group.some(function (f) { return fields[f[0]]; });
  }

  function hasCredit(fields) { return given(fields, CREDIT_FIELDS); }

  function asksFinishBy(fields) {
    return Boolean(fields.finishBy || fields.prepayAt);
  }

  // Every loan of the plan: the first as a single loan's, the others after
  // it under loan2., loan3., loan4.
  function planToParams(fields, params, prefix) {
    loanToParams(fields, params, prefix);
    (fields.moreLoans || []).forEach(function (loan, i) {
      loanToParams(loan, params, prefix + loanPrefix(i + 1));
    });
  }

  function loanPrefix(loan) {
    return 'loan' + (loan + 1) + '.';
  }

  function loanToParams(fields, params, prefix) {
    params.append(prefix + 'method', fields.method);
    PLAN_FIELDS.concat(hasCredit(fields) ? CREDIT_FIELDS : [],
      given(fields, RISE_FIELDS) ? RISE_FIELDS : [],
      asksFinishBy(fields) ? QUESTION_FIELDS : [],
      given(fields, NAME_FIELDS) ? NAME_FIELDS : []).forEach(function (f) {
      params.append(prefix + f[1], fields[f[0]]);
    });
    fields.prepayments.forEach(function (row) {
      PREPAYMENT_FIELDS.forEach(function (name) { params.append(prefix + 'prepay-' + name, row[name]); });
    });
    fields.rateChanges.forEach(function (row) {
      RATE_CHANGE_FIELDS.forEach(function (name) { params.append(prefix + 'rate-change-' + name, row[name]); });
    });
  }

  function rowsFromParams(params, key, names) {
    var columns = names.map(function (name) { return params.getAll(key + '-' + name); });
    var count = Math.max.apply(null, columns.map(function (column) { return column.length; }));
    var rows = [];
    for (var i = 0; i < count; ++i) {
      var row = {};
      names.forEach(function (name, n) { row[name] = columns[n][i] || ''; });
      rows.push(row);
    }
    return rows;
  }

  function planFromParams(params, prefix) {
    var fields = loanFromParams(params, prefix);
    if (fields) {
      fields.moreLoans = [];
      for (var loan = 1; loan < MAX_LOANS; ++loan) {
        var more = loanFromParams(params, prefix + loanPrefix(loan));
        if (!more) {
          break;
        }
        fields.moreLoans.push(more);
      }
    }
    return fields;
  }

  function loanFromParams(params, prefix) {
    if (!params.has(prefix + 'amount')) {
      return null;
    }
    var fields = { method: params.get(prefix + 'method') || 'equal-payment' };
    ALL_PLAN_FIELDS.forEach(function (f) { fields[f[0]] = params.get(prefix + f[1]) || ''; });
    fields.prepayments = rowsFromParams(params, prefix + 'prepay', PREPAYMENT_FIELDS);
    fields.rateChanges = rowsFromParams(params, prefix + 'rate-change', RATE_CHANGE_FIELDS);
    return fields;
  }

  function fieldsToParams(fields, names, params, prefix) {
    names.forEach(function (name) { params.append(prefix + name, fields[name] || ''); });
  }

  function fieldsFromParams(params, names, prefix) {
    if (!params.has(prefix + names[0]) && !params.has(prefix + names[1])) {
      return null;
    }
    var fields = {};
    names.forEach(function (name) { fields[name] = params.get(prefix + name) || ''; });
    return fields;
  }

  function encodeState(state) {
    var params = new URLSearchParams();
    if (state.plan) {
      planToParams(state.plan, params, '');
    }
    state.scenarios.forEach(function (scenario) {
      var one = new URLSearchParams();
      one.append('name', scenario.name);
      planToParams(scenario.fields, one, '');
      params.append('scenario', one.toString());
    });
    if (state.borrowable) {
      fieldsToParams(state.borrowable, BORROWABLE_FIELDS, params, 'borrowable.');
    }
    ['ep', 'epr'].forEach(function (key) {
      if (state[key]) {
        fieldsToParams(state[key], CALCULATOR_FIELDS, params, key + '.');
      }
    });
    return params.toString();
  }

  function decodeState(search) {
    var params = new URLSearchParams(search);
    var state = emptyState();
    state.plan = planFromParams(params, '');
    params.getAll('scenario').slice(0, MAX_SCENARIOS).forEach(function (text) {
      var one = new URLSearchParams(text);
      var fields = planFromParams(one, '');
      if (fields) {
        state.scenarios.push({ name: one.get('name') || '', fields: fields });
      }
    });
    state.borrowable = fieldsFromParams(params, BORROWABLE_FIELDS, 'borrowable.');
    state.ep = fieldsFromParams(params, CALCULATOR_FIELDS, 'ep.');
    state.epr = fieldsFromParams(params, CALCULATOR_FIELDS, 'epr.');
    return state;
  }

  // Each calculation the user asks for is one entry of the history.
  function commit(change) {
    var state = Object.assign({}, core ? shown : decodeState(location.search), change);
    history.pushState(null, '', '?' + encodeState(state) + location.hash);
    if (core) {
      show(state, Object.keys(change));
    }
  }

  // ---- Showing what the core returns -----------------------------------------

  function escapeHtml(text) {
    return String(text).replace(/[&<>"]/g, function (c) {
      return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c];
    });
  }

  // The first `columns` texts of each row are its cells, the first of them
  // the row's heading.
  function rowsHtml(rows, from, to, columns, rowClass) {
    var html = [];
    for (var i = from; i < to; ++i) {
      var row = rows[i];
      var className = rowClass ? rowClass(row) : '';
      html.push(className ? '<tr class="' + className + '"><th scope="row">' : '<tr><th scope="row">',
        escapeHtml(row[0]), '</th>');
      for (var j = 1; j < columns; ++j) {
        html.push('<td>', escapeHtml(row[j]), '</td>');
      }
      html.push('</tr>');
    }
    return html.join('');
  }

  // A table's rows, drawn at once in groups of GROUP_ROWS, each its own
  // <tbody> that the browser lays out only once it scrolls into view.
  var GROUP_ROWS = 100;

  function setBodies(table, html) {
    Array.prototype.slice.call(table.tBodies).forEach(function (tbody) { tbody.remove(); });
    table.insertAdjacentHTML('beforeend', html);
  }

  function fillBodies(table, rows, columns, rowClass) {
    var html = [];
    for (var i = 0; i < rows.length; i += GROUP_ROWS) {
      html.push('<tbody>', rowsHtml(rows, i, Math.min(rows.length, i + GROUP_ROWS), columns, rowClass), '</tbody>');
    }
    setBodies(table, html.join(''));
  }

  function showWarning(element, text) {
    element.textContent = text || '';
    element.hidden = !text;
  }

  function showRead(output, text) {
    output.textContent = text ? '「' + text + '」% として計算' : '';
  }

  function showCalculator(form, fields) {
    var results = form.querySelector('.calculator-results');
    var table = form.querySelector('table');
    var warning = form.querySelector('.warning');
    var total = form.elements.total;
    var read = form.querySelector('output.read');
    if (!fields) {
      setBodies(table, '');
      total.value = '';
      showWarning(warning, '');
      showRead(read, '');
      return;
    }
    var result = JSON.parse(core.runCalculator(Object.assign({ method: form.dataset.method }, fields)));
    showRead(read, result.rateRead);
    if (!result.valid) {
      // As the calculator lists it: the heading line alone, and its message.
      setBodies(table, '<tbody><tr><td class="text" colspan="5">' + escapeHtml(result.line) + '</td></tr></tbody>');
      total.value = '0';
      showWarning(warning, result.caption + '：' + result.message);
      return;
    }
    fillBodies(table, result.rows, 5, function (row) { return row[5] ? '' : 'unsound'; });
    total.value = result.total;
    showWarning(warning, result.warning && result.caption + '：' + result.warning);
    results.hidden = false;
  }

  function clearErrors(form) {
    Array.prototype.forEach.call(form.querySelectorAll('.error'), function (error) { error.textContent = ''; });
    Array.prototype.forEach.call(form.querySelectorAll('[aria-invalid]'), function (input) {
      input.removeAttribute('aria-invalid');
    });
  }

  // An invalid input's message goes beside its field, which is marked; a
  // prepayment's or a rate change's beside its row, or under the rows when
  // the core names none.
  var SHARED_ERRORS = { year: 'date', month: 'date' };

  function showFieldError(form, prefix, error, loan) {
    var target = null;
    var inputs = [];
    var list = { prepay: 'prepayment-rows', 'rate-change': 'rate-change-rows' }[error.field];
    var row = list && error.row >= 0 ? $(loanId(loan || 0, list)).children[error.row] : null;
    if (row) {
      target = row.querySelector('.error');
      inputs = error.part ? [row.querySelector('[name="' + error.part + '"]')]
        : Array.prototype.slice.call(row.querySelectorAll('input'));
    } else {
      target = $(prefix + (SHARED_ERRORS[error.field] || error.field) + '-error');
      inputs = [$(prefix + error.field)];
    }
    target = target || $(prefix + 'form-error') || $('plan-form-error');
    target.textContent += (target.textContent ? ' ' : '') + error.message;
    inputs.forEach(function (input) {
      if (input) {
        input.setAttribute('aria-invalid', 'true');
      }
    });
  }

  // A card is its label, its figure and, for a figure that needs one, what
  // it is.
  function showCards(list, cards) {
    list.innerHTML = cards.map(function (card) {
      return (card[2] ? '<div class="explained">' : '<div>') + '<dt>' + escapeHtml(card[0]) + '</dt><dd>' +
        escapeHtml(card[1]) + '</dd>' + (card[2] ? '<dd class="note">' + escapeHtml(card[2]) + '</dd>' : '') +
        '</div>';
    }).join('');
  }

  // asked: the borrower has just pressed 計算, so the results, or the first
  // input in error, come into view and the figures are announced.
  function showPlan(fields, asked) {
    var results = $('plan-results');
    var form = $('plan-form');
    clearErrors(form);
    $('plan-announcement').textContent = '';
    if (!fields) {
      results.hidden = true;
      return;
    }
    // Two loans or more are shown taken together.
    var loans = loansOf(fields);
    var together = loans.length > 1;
    var result = JSON.parse(together ? core.computeTogether(fields) : core.computePlan(fields));
    (together ? result.rateRead : [result.rateRead]).forEach(function (read, loan) {
      var rows = $(loanId(loan, 'rate-change-rows'));
      if (!rows) {
        return;  // a loan the form no longer has
      }
      showRead($(loanId(loan, 'plan-rate-read')), read.rate);
      Array.prototype.forEach.call(rows.children, function (row, i) {
        showRead(row.querySelector('output.read'), read.rateChanges[i]);
      });
    });
    if (result.errors.length) {
      result.errors.forEach(function (error) {
        showFieldError(form, loanId(error.loan, 'plan-'), error, error.loan);
      });
      // An invalid input of the credit is shown in its part, opened.
      Array.prototype.forEach.call(form.querySelectorAll('details.credit'), function (credit) {
        if (credit.querySelector('[aria-invalid]')) {
          credit.open = true;
        }
      });
      results.hidden = true;
      var first = form.querySelector('[aria-invalid="true"]');
      if (asked && first) {
        first.focus();
        (first.closest('.field, li') || first).scrollIntoView({ block: 'nearest' });
      }
      return;
    }
    showWarning($('plan-warning'), result.warning);
    showCards($('plan-summary'), result.summary);
    $('plan-alone').hidden = together;
    $('plan-together').hidden = !together;
    // Only the part shown holds its chart, so that the page has each of a
    // chart's ids once.
    $('plan-chart').textContent = '';
    $('together-chart').textContent = '';
    if (together) {
      showTogether(result);
    } else {
      showAlone(form, result);
    }
    $('plan-changed').textContent = result.changed;
    $('plan-changed').hidden = true;
    results.hidden = false;
    if (asked) {
      $('plan-summary').scrollIntoView({ block: 'nearest' });
      $('plan-announcement').textContent = result.announcement;
    }
  }

  function loansOf(fields) {
    return [fields].concat(fields.moreLoans || []);
  }

  function showAlone(form, result) {
    fillBodies($('plan-schedule'), result.rows, 6, function (row) { return row[6]; });
    fillBodies($('plan-yearly'), result.yearly, 5, null);
    showTaxCredit(result.taxCredit);
    $('plan-chart').innerHTML = result.chart;
    $('plan-compare').tBodies[0].innerHTML = result.compare.error ? ''
      : comparisonRows(result.compare.rows);
    showWarning($('plan-compare-warning'), result.compare.error || result.compare.warning);
    showRise(form, result.rise);
  }

  // Each loan's summary under its heading, the combined schedule with each
  // loan's payment of the month, and the chart of each loan's balance.
  function showTogether(result) {
    var part = $('together-loans');
    part.textContent = '';
    result.loans.forEach(function (loan) {
      var heading = document.createElement('h5');
      heading.textContent = loan.heading;
      var cards = document.createElement('dl');
      cards.className = 'cards';
      showCards(cards, loan.summary);
      part.append(heading, cards);
    });
    var table = $('together-schedule');
    table.dataset.loans = String(result.loans.length);
    table.tHead.rows[0].innerHTML = result.columns.map(function (label) {
      return '<th scope="col">' + escapeHtml(label) + '</th>';
    }).join('');
    fillBodies(table, result.rows, result.columns.length, null);
    $('together-chart').innerHTML = result.chart;
    riseOffers = null;
  }

  // Once an input differs from those of the results shown, the results say
  // so until the next calculation.
  function markChanged() {
    if (shown.plan && !$('plan-results').hidden) {
      $('plan-changed').hidden = JSON.stringify(readPlanForm()) === JSON.stringify(shown.plan);
    }
  }

  // The rise scenarios side by side, their chart, and the offers they make.
  var riseOffers = null;

  function showRise(form, rise) {
    var part = $('plan-rise-results');
    $('plan-rise-offers-error').textContent = '';
    riseOffers = null;
    if (rise) {
      rise.errors.forEach(function (error) { showFieldError(form, 'plan-', error); });
    }
    if (!rise || rise.errors.length) {
      part.hidden = true;
      return;
    }
    var headings = rise.rows[0].cells;
    var html = ['<thead><tr><th scope="col">項目</th>'];
    headings.forEach(function (cell) { html.push('<th scope="col">', escapeHtml(cell.value), '</th>'); });
    html.push('</tr></thead><tbody>', comparisonRows(rise.rows.slice(1)), '</tbody>');
    $('plan-rise-table').innerHTML = html.join('');
    $('plan-rise-chart').innerHTML = rise.chart;
    riseOffers = rise;
    part.hidden = false;
  }

  // Each scenario joins the offers as the plan with its rates written out.
  function addRiseOffers() {
    if (!riseOffers || !shown.plan) {
      return;
    }
    if (shown.scenarios.length + riseOffers.offers.length > MAX_SCENARIOS) {
      $('plan-rise-offers-error').textContent = riseOffers.tooMany;
      return;
    }
    var offers = riseOffers.offers.map(function (offer) {
      var fields = Object.assign({}, shown.plan, {
        rate: offer.rate, rateChanges: offer.rateChanges,
        rise: '', riseFrom: '', riseStep: '', riseEvery: '', riseTimes: ''
      });
      return { name: offer.name, fields: fields };
    });
    commit({ scenarios: shown.scenarios.concat(offers) });
  }

  // The credit's years, its columns as the core names them, and its notes.
  function showTaxCredit(credit) {
    $('plan-credit-results').hidden = !credit;
    if (!credit) {
      return;
    }
    var table = $('plan-credit-table');
    table.tHead.rows[0].innerHTML = credit.columns.map(function (label) {
      return '<th scope="col">' + escapeHtml(label) + '</th>';
    }).join('');
    fillBodies(table, credit.rows, credit.columns.length, null);
    $('plan-credit-notes').innerHTML = credit.notes.map(function (note) {
      return '<li>' + escapeHtml(note) + '</li>';
    }).join('');
  }

  function showScenarios(scenarios) {
    var box = $('scenarios-box');
    var table = $('scenario-table');
    $('scenario-add').disabled = scenarios.length >= MAX_SCENARIOS;
    $('scenarios-empty').hidden = scenarios.length > 0;
    box.hidden = scenarios.length === 0;
    if (!scenarios.length) {
      table.textContent = '';
      return;
    }
    var result = JSON.parse(core.compareScenarios(scenarios));
    var html = ['<caption>シナリオの比較（差額は', escapeHtml(result.names[0] || ''), 'との差）</caption>',
      '<thead><tr><th scope="col">項目</th>'];
    result.names.forEach(function (name, i) {
      html.push('<th scope="col">', escapeHtml(name),
        ' <button type="button" class="remove" data-scenario="', result.indices[i], '" aria-label="',
        escapeHtml(name), ' を削除">削除</button></th>');
    });
    html.push('</tr></thead><tbody class="terms">', comparisonRows(result.terms), '</tbody><tbody>',
      comparisonRows(result.rows), '</tbody>');
    table.innerHTML = html.join('');
    $('scenarios-error').textContent = result.errors.join(' ');
  }

  // Rows of figures side by side, each beside its difference to the first.
  function comparisonRows(rows) {
    var html = [];
    rows.forEach(function (row) {
      html.push('<tr><th scope="row">', escapeHtml(row.label), '</th>');
      row.cells.forEach(function (cell) {
        html.push('<td>', escapeHtml(cell.value));
        if (cell.difference) {
          html.push('<span class="difference">', escapeHtml(cell.difference), '</span>');
        }
        html.push('</td>');
      });
      html.push('</tr>');
    });
    return html.join('');
  }

  function showBorrowable(fields) {
    var form = $('borrowable-form');
    var list = $('borrowable-result');
    clearErrors(form);
    if (!fields) {
      list.hidden = true;
      return;
    }
    var result = JSON.parse(core.findBorrowable(fields));
    showRead($('borrowable-rate-read'), result.rateRead);
    result.errors.forEach(function (error) { showFieldError(form, 'borrowable-', error); });
    if (result.errors.length) {
      list.hidden = true;
      return;
    }
    showCards(list, result.cards);
    list.hidden = false;
  }

  function showBorrowableChoice() {
    var by = checkedValue($('borrowable-form'), 'by');
    Array.prototype.forEach.call(document.querySelectorAll('#borrowable-form [data-by]'), function (field) {
      field.hidden = field.dataset.by !== by;
    });
  }

  // A section's inputs put into its form, as the address holds them.
  var FILLS = {
    // The plan's form only when it differs (or shows a number typed
    // otherwise than the core reads it), so that the field that was just
    // typed in keeps the focus.
    plan: function (fields) {
      if (JSON.stringify(typedPlanForm()) !== JSON.stringify(fields)) {
        fillPlanForm(fields);
      }
    },
    borrowable: function (fields) {
      fillFields($('borrowable-form'), BORROWABLE_FIELDS, fields);
      showBorrowableChoice();
    },
    ep: function (fields) { fillFields($('calc-ep'), CALCULATOR_FIELDS, fields); },
    epr: function (fields) { fillFields($('calc-epr'), CALCULATOR_FIELDS, fields); }
  };

  function fillForms(state, keys) {
    keys.forEach(function (key) {
      if (FILLS[key] && state[key]) {
        FILLS[key](state[key]);
      }
    });
  }

  // Shows the sections whose inputs changed, and those asked for again:
  // what is being typed elsewhere stays as it is. The forms are filled from
  // the state unless they already hold it.
  function show(state, asked, filled) {
    var previous = shown;
    shown = state;
    var sections = {
      plan: showPlan,
      scenarios: showScenarios,
      borrowable: showBorrowable,
      ep: function (fields) { showCalculator($('calc-ep'), fields); },
      epr: function (fields) { showCalculator($('calc-epr'), fields); }
    };
    Object.keys(sections).forEach(function (key) {
      if (asked.indexOf(key) >= 0 || JSON.stringify(state[key]) !== JSON.stringify(previous[key])) {
        if (!filled) {
          fillForms(state, [key]);
        }
        sections[key](state[key], asked.indexOf(key) >= 0);
      }
    });
    // What is printed: the parts that hold figures.
    [[$('plan'), state.plan], [$('scenarios'), state.scenarios.length], [$('borrowable'), state.borrowable],
      [$('calculators'), state.ep || state.epr], [$('calc-ep'), state.ep], [$('calc-epr'), state.epr]]
      .forEach(function (part) { part[0].toggleAttribute('data-shown', Boolean(part[1])); });
  }

  // ---- Downloads ------------------------------------------------------------------

  function save(file) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([file.bytes], { type: file.type }));
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // ---- Wiring -----------------------------------------------------------------------

  function start() {
    $('plan-form').addEventListener('submit', function (event) {
      event.preventDefault();
      commit({ plan: readPlanForm() });
    });
    ['input', 'change'].forEach(function (type) { $('plan-form').addEventListener(type, markChanged); });
    // Every loan's method, rows and remove button, the first loan's and
    // those added after it alike.
    $('plan-form').addEventListener('change', function (event) {
      if (event.target.type === 'radio' && /method$/.test(event.target.name)) {
        showMethodChoices(loanOf(event.target));
      }
    });
    showMethodChoices(0);
    $('plan-form').addEventListener('click', function (event) {
      var button = event.target.closest('button');
      if (button && button.dataset.rows) {
        addRow(button.dataset.rows, loanOf(button)).querySelector('input').focus();
        markChanged();
      } else if (button && button.classList.contains('remove-loan')) {
        removeLoan(loanOf(button));
      }
    });
    $('add-loan').addEventListener('click', addLoan);
    $('plan-results').addEventListener('click', function (event) {
      var kind = event.target.dataset && event.target.dataset.download;
      if (kind && shown.plan) {
        save(loansOf(shown.plan).length > 1 ? core.togetherDownload(shown.plan, kind)
          : core.planDownload(shown.plan, kind));
      }
    });
    $('rise-offers').addEventListener('click', addRiseOffers);
    $('scenario-form').addEventListener('submit', function (event) {
      event.preventDefault();
      if (!shown.plan || shown.scenarios.length >= MAX_SCENARIOS) {
        return;
      }
      var name = $('scenario-name').value;
      $('scenario-name').value = '';
      commit({ scenarios: shown.scenarios.concat([{ name: name, fields: shown.plan }]) });
    });
    $('scenario-table').addEventListener('click', function (event) {
      var index = event.target.dataset && event.target.dataset.scenario;
      if (index !== undefined) {
        var scenarios = shown.scenarios.slice();
        scenarios.splice(Number(index), 1);
        commit({ scenarios: scenarios });
        (document.querySelector('#scenario-table button.remove') || $('scenario-name')).focus();
      }
    });
    $('borrowable-form').addEventListener('submit', function (event) {
      event.preventDefault();
      var typed = readFields($('borrowable-form'), BORROWABLE_FIELDS);
      commit({ borrowable: core ? core.readableBorrowableFields(typed) : typed });
    });
    // Only the chosen way's fields show, from the first load on; a field
    // being typed in never hides, and a hidden one keeps its value.
    Array.prototype.forEach.call($('borrowable-form').elements.by, function (radio) {
      radio.addEventListener('change', showBorrowableChoice);
    });
    showBorrowableChoice();
    ['ep', 'epr'].forEach(function (key) {
      var form = $('calc-' + key);
      form.addEventListener('submit', function (event) {
        event.preventDefault();
        var change = {};
        change[key] = readFields(form, CALCULATOR_FIELDS);
        commit(change);
      });
      form.elements['export'].addEventListener('click', function () {
        var change = {};
        change[key] = readFields(form, CALCULATOR_FIELDS);
        commit(change);
        if (core) {
          exportCalculator(key);
        } else {
          exportAsked = key;
        }
      });
    });
    window.addEventListener('popstate', function () {
      var state = decodeState(location.search);
      if (core) {
        show(state, []);
      } else {
        fillForms(state, Object.keys(FILLS));
      }
    });
    fillForms(decodeState(location.search), Object.keys(FILLS));
  }

  function exportCalculator(key) {
    var form = $('calc-' + key);
    var file = core.exportCalculator(Object.assign({ method: form.dataset.method }, shown[key]));
    if (file) {
      save(file);
    }
  }

  // What was asked for meanwhile is in the address, shown once; the forms
  // already hold it, and what was typed since stays.
  function ready(module) {
    core = module;
    $('loading').hidden = true;
    show(decodeState(location.search), [], true);
    if (exportAsked) {
      exportCalculator(exportAsked);
      exportAsked = null;
    }
    performance.mark('pelmaro-ready');
    document.documentElement.dataset.ready = 'true';
  }

  function failed(error) {
    $('loading').textContent = '計算部を読み込めませんでした：' + error;
  }

  start();
  // The core's script, fetched while the page was read, runs after this
  // one and before the document counts as loaded.
  document.addEventListener('DOMContentLoaded', function () {
    if (typeof PelmaroCore !== 'function') {
      failed(CORE_SCRIPT);
      return;
    }
    PelmaroCore().then(ready, failed);
  });
})();
