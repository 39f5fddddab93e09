// Shared by the page scripts: how frames, elements and their surroundings are found and described.
// These scripts run in the program's own script world: the page's scripts cannot see them, and what
// they read from the page goes back as data only.

// What the program's scripts keep on a page between their runs. It hangs from the window under a symbol:
// an element with an id or a name becomes a property of the window in every script world, and would take
// the place of a property named in text.
function programState() {
    var key = Symbol.for('tarvik');
    return window[key] || (window[key] = {});
}

var FIELD_SELECTOR = 'input,select,textarea';
var READ_SELECTOR = 'input,textarea,select,button,a,img';

function upper(text) {
    return String(text || '').toUpperCase();
}

function tagOf(node) {
    return node && node.nodeType === 1 ? upper(node.tagName) : '';
}

function attribute(element, name) {
    return element.getAttribute(name) || '';
}

// The document of frame n: 0 the top document, n the document of the top window's frame n - 1; null
// when there is no such frame or its page belongs to another site.
function documentOfFrame(n) {
    if (n === 0)
        return document;
    try {
        var frameWindow = window.frames[n - 1];
        var frameDocument = frameWindow ? frameWindow.document : null;
        return frameDocument && frameDocument.documentElement ? frameDocument : null;
    } catch (e) {
        return null;
    }
}

// A few steps along the siblings cost less than the child list the engine makes for each parent.
function childAt(parent, index) {
    if (index >= 8)
        return parent.children[index] || null;
    var child = parent.firstElementChild;
    for (var i = 0; i < index && child; ++i)
        child = child.nextElementSibling;
    return child;
}

// Finds elements by their paths of child positions from the root element ("" is the root element
// itself). Paths share their beginnings, so what is found on the way is kept for the next path.
function elementFinder(doc) {
    var found = new Map([['', doc.documentElement]]);
    function at(path) {
        if (found.has(path))
            return found.get(path);
        var slash = path.lastIndexOf('/');
        var step = path.slice(slash + 1);
        var parent = slash < 0 ? doc.documentElement : at(path.slice(0, slash));
        var element = parent && /^[0-9]+$/.test(step) ? childAt(parent, Number(step)) : null;
        found.set(path, element);
        return element;
    }
    return at;
}

// The text nodes right before (or after) a node, up to the nearest element, comment or edge.
function adjacentText(node, after) {
    var text = '';
    for (var n = after ? node.nextSibling : node.previousSibling; n && n.nodeType === 3;
         n = after ? n.nextSibling : n.previousSibling)
        text = after ? text + n.data : n.data + text;
    return text;
}

function enclosingCell(element) {
    for (var p = element.parentElement; p; p = p.parentElement) {
        var tag = tagOf(p);
        if (tag === 'TD' || tag === 'TH')
            return p;
        if (tag === 'BODY' || tag === 'HTML')
            return null;
    }
    return null;
}

// Descriptions go as rows: arrays of members in a fixed order, which PageSnapshot.cpp reads by position.
// The members at the end that hold their defaults are left out, which keeps the JSON of large pages small.
// A flag is 1 or 0.
var FORM_DEFAULTS = ['', '', '', '']; // path, name, id, action
// path, tag, type, name, id, formIndex, cell, parent, selectedIndex, value, checked, options (text, value
// pairs), src, alt, href, hasOnclick, textBefore, textAfter
var ELEMENT_DEFAULTS = ['', '', '', '', '', -1, -1, -1, -1, '', 0, [], '', '', '', 0, '', ''];
var CELL_DEFAULTS = ['', 0, -1, -1, -1, '']; // text, holdsField, left, index, above, html
var ANCESTOR_DEFAULTS = ['', -1, '', '', '', '', 0]; // tag, parent, id, name, action, href, hasOnclick

function trimmed(row, defaults) {
    var n = row.length;
    while (n > 0) {
        var last = row[n - 1];
        if (Array.isArray(last) ? last.length !== 0 : last !== defaults[n - 1])
            break;
        --n;
    }
    row.length = n;
    return row;
}

// The cell at the given position (the cell's own) in the row just above the cell's row, or null.
function cellAbove(cell, index) {
    for (var p = cell.parentElement; p; p = p.parentElement) {
        var tag = tagOf(p);
        if (tag === 'TR') {
            var previous = p.previousElementSibling;
            if (!previous || tagOf(previous) !== 'TR')
                return null;
            return previous.cells[index] || null;
        }
        if (tag === 'TABLE' || tag === 'BODY' || tag === 'HTML')
            return null;
    }
    return null;
}

// What is worked out once per document while describing its elements: paths, form positions, and the
// cells and ancestors of the elements. Many elements share a cell or an ancestor, so each of those is
// described once, in a table of the document, and elements and table rows refer to it by its number; a
// reference to the cell on the left or to the parent always names an earlier row, so the rows can be read
// in order and never refer round in a circle.
function describer(doc) {
    var forms = Array.prototype.slice.call(doc.forms);
    var formIndexes = new Map();
    forms.forEach(function (form, i) {
        formIndexes.set(form, i);
    });
    var root = doc.documentElement;
    var childIndexes = new Map();
    var paths = new Map();
    var fieldHolders = null;
    var cells = [];
    var cellNumbers = new Map();
    var tableCells = new Set();
    var ancestors = [];
    var ancestorNumbers = new Map();

    // An element's position among its parent's element children. The siblings before it are numbered on
    // the way from the nearest one already numbered, so the rows of a long table are each counted once.
    function childIndex(element) {
        var unknown = [];
        var e = element;
        for (; e && !childIndexes.has(e); e = e.previousElementSibling)
            unknown.push(e);
        var next = e ? childIndexes.get(e) + 1 : 0;
        for (var i = unknown.length - 1; i >= 0; --i)
            childIndexes.set(unknown[i], next++);
        return childIndexes.get(element);
    }

    function path(element) {
        var known = paths.get(element);
        if (known !== undefined)
            return known;
        var parent = element.parentElement;
        if (element === root || !parent)
            return '';
        var step = String(childIndex(element));
        known = parent === root ? step : path(parent) + '/' + step;
        paths.set(element, known);
        return known;
    }

    // Whether an element is, or holds, an INPUT, SELECT or TEXTAREA: the elements on the way up from each
    // field are marked once, rather than each cell being searched.
    function holdsField(element) {
        if (!fieldHolders) {
            fieldHolders = new Set();
            var fields = doc.querySelectorAll(FIELD_SELECTOR);
            for (var i = 0; i < fields.length; ++i) {
                for (var e = fields[i]; e && !fieldHolders.has(e); e = e.parentElement)
                    fieldHolders.add(e);
            }
        }
        return fieldHolders.has(element);
    }

    // A cell as a label search sees it, after the cells to its left in its row.
    function cellNumber(cell) {
        if (cellNumbers.has(cell))
            return cellNumbers.get(cell);
        var unknown = [];
        var c = cell;
        for (; c && !cellNumbers.has(c); c = c.previousElementSibling)
            unknown.push(c);
        var left = c ? cellNumbers.get(c) : -1;
        for (var i = unknown.length - 1; i >= 0; --i) {
            cellNumbers.set(unknown[i], cells.length);
            cells.push([unknown[i].innerText, holdsField(unknown[i]) ? 1 : 0, left, -1, -1, '']);
            left = cells.length - 1;
        }
        return left;
    }

    // The cell that holds an element, with the cell above it. Its markup is read only for a drop-down list's
    // label, so only a cell that holds a SELECT carries it.
    function tableCell(cell, isSelect) {
        var number = cellNumber(cell);
        var row = cells[number];
        if (!tableCells.has(cell)) {
            tableCells.add(cell);
            row[3] = cell.cellIndex;
            var above = cellAbove(cell, row[3]);
            if (above)
                row[4] = cellNumber(above);
        }
        if (isSelect)
            row[5] = cell.innerHTML;
        return number;
    }

    // Elements above many fields (the table, the form) are described once; a FORM or the BODY ends the chain.
    function ancestorNumber(element) {
        if (ancestorNumbers.has(element))
            return ancestorNumbers.get(element);
        var unknown = [];
        var tagNames = [];
        var p = element;
        for (; p && !ancestorNumbers.has(p); p = p.parentElement) {
            var found = p.tagName;
            unknown.push(p);
            tagNames.push(found);
            if (upper(found) === 'FORM' || upper(found) === 'BODY') {
                p = null;
                break;
            }
        }
        var parent = p ? ancestorNumbers.get(p) : -1;
        for (var i = unknown.length - 1; i >= 0; --i) {
            var a = unknown[i];
            var tagName = tagNames[i];
            var tag = upper(tagName);
            ancestorNumbers.set(a, ancestors.length);
            // Most ancestors (rows, cells, tables) have no attributes at all, which one question tells.
            var row = [tagName, parent];
            if (a.hasAttributes())
                row.push(attribute(a, 'id'), attribute(a, 'name'), tag === 'FORM' ? attribute(a, 'action') : '',
                         tag === 'A' ? a.href : '', a.hasAttribute('onclick') ? 1 : 0);
            ancestors.push(trimmed(row, ANCESTOR_DEFAULTS));
            parent = ancestors.length - 1;
        }
        return parent;
    }

    function element(el) {
        var tagName = el.tagName;
        var tag = upper(tagName);
        var holdsValue = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'BUTTON';
        var isSelect = tag === 'SELECT';
        var parent = el.parentElement;
        var cell = enclosingCell(el);
        // A field belongs to the form that owns it, which need not enclose it: a form opened inside a table
        // is moved out of the rows that hold its fields.
        var form = holdsValue ? el.form : parent ? parent.closest('form') : null;
        var formIndex = form ? formIndexes.get(form) : undefined;
        var options = [];
        if (isSelect) {
            var list = el.options;
            for (var i = 0; i < list.length; ++i)
                options.push([list[i].text, list[i].value]);
        }
        return trimmed([path(el), tagName, typeof el.type === 'string' ? el.type : '', attribute(el, 'name'),
                        attribute(el, 'id'), formIndex === undefined ? -1 : formIndex,
                        cell ? tableCell(cell, isSelect) : -1,
                        parent ? ancestorNumber(parent) : -1, isSelect ? el.selectedIndex : -1,
                        holdsValue ? String(el.value) : '', el.checked === true ? 1 : 0, options,
                        tag === 'IMG' || tag === 'INPUT' ? el.src : '', attribute(el, 'alt'), tag === 'A' ? el.href : '',
                        el.hasAttribute('onclick') ? 1 : 0, adjacentText(el, false), adjacentText(el, true)],
                       ELEMENT_DEFAULTS);
    }

    return {
        element: element,
        // The path of an element: its positions among element children from the root element down.
        path: path,
        // The tables the described elements refer to.
        cells: function () {
            return cells.map(function (row) {
                return trimmed(row, CELL_DEFAULTS);
            });
        },
        ancestors: ancestors,
        // The cells whose rendered text went into the descriptions, with that text.
        readTexts: function () {
            var read = [];
            cellNumbers.forEach(function (number, cell) {
                read.push({cell: cell, text: cells[number][0] || ''});
            });
            return read;
        },
        form: function (form) {
            return trimmed([path(form), attribute(form, 'name'), attribute(form, 'id'), attribute(form, 'action')],
                           FORM_DEFAULTS);
        },
        forms: forms
    };
}
