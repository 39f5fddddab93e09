// Shared by the page scripts: how frames, elements and their surroundings are found and described.
// These scripts run in the program's own script world: the page's scripts cannot see them, and what
// they read from the page goes back as data only.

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

// The element at a path of child positions from the root element ("" is the root element itself).
function elementAt(doc, path) {
    var element = doc.documentElement;
    if (path === '')
        return element;
    var steps = String(path).split('/');
    for (var i = 0; i < steps.length && element; ++i) {
        if (!/^[0-9]+$/.test(steps[i]))
            return null;
        element = element.children[Number(steps[i])];
    }
    return element || null;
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

function isOrHoldsField(element) {
    return element.matches(FIELD_SELECTOR) || element.querySelector(FIELD_SELECTOR) !== null;
}

function cellView(cell) {
    return {text: cell.innerText, holdsField: isOrHoldsField(cell)};
}

function cellsBefore(cell) {
    var cells = [];
    for (var c = cell.previousElementSibling; c; c = c.previousElementSibling)
        cells.push(cellView(c));
    return cells;
}

// The cell at the same position in the row just above, or null.
function cellAbove(cell) {
    for (var p = cell.parentElement; p; p = p.parentElement) {
        var tag = tagOf(p);
        if (tag === 'TR') {
            var previous = p.previousElementSibling;
            if (!previous || tagOf(previous) !== 'TR')
                return null;
            return previous.cells[cell.cellIndex] || null;
        }
        if (tag === 'TABLE' || tag === 'BODY' || tag === 'HTML')
            return null;
    }
    return null;
}

// What is worked out once per document while describing its elements: paths, form positions, cells.
function describer(doc) {
    var childIndexes = new Map();
    var forms = Array.prototype.slice.call(doc.forms);
    var cells = new Map();

    function childIndex(parent, child) {
        var indexes = childIndexes.get(parent);
        if (!indexes) {
            indexes = new Map();
            for (var i = 0; i < parent.children.length; ++i)
                indexes.set(parent.children[i], i);
            childIndexes.set(parent, indexes);
        }
        return indexes.get(child);
    }

    function path(element) {
        var steps = [];
        for (var node = element; node !== doc.documentElement; node = node.parentElement) {
            if (!node.parentElement)
                return '';
            steps.push(childIndex(node.parentElement, node));
        }
        return steps.reverse().join('/');
    }

    function tableCell(cell) {
        var known = cells.get(cell);
        if (known)
            return known;
        var above = cellAbove(cell);
        known = {
            cellId: cells.size,
            cellIndex: cell.cellIndex,
            text: cell.innerText,
            html: cell.innerHTML,
            toTheLeft: cellsBefore(cell),
            above: above ? cellView(above) : null,
            leftOfAbove: above ? cellsBefore(above) : []
        };
        cells.set(cell, known);
        return known;
    }

    function ancestors(element) {
        var chain = [];
        for (var p = element.parentElement; p; p = p.parentElement) {
            var tag = tagOf(p);
            chain.push({
                tag: p.tagName,
                id: attribute(p, 'id'),
                name: attribute(p, 'name'),
                action: tag === 'FORM' ? attribute(p, 'action') : '',
                href: tag === 'A' ? p.href : '',
                hasOnclick: p.hasAttribute('onclick')
            });
            if (tag === 'FORM' || tag === 'BODY')
                break;
        }
        return chain;
    }

    function element(el) {
        var tag = tagOf(el);
        var holdsValue = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'BUTTON';
        var cell = enclosingCell(el);
        var form = el.parentElement ? el.parentElement.closest('form') : null;
        return {
            path: path(el),
            tag: el.tagName,
            type: typeof el.type === 'string' ? el.type : '',
            name: attribute(el, 'name'),
            id: attribute(el, 'id'),
            value: holdsValue ? String(el.value) : '',
            checked: el.checked === true,
            selectedIndex: tag === 'SELECT' ? el.selectedIndex : -1,
            options: tag === 'SELECT' ? Array.prototype.map.call(el.options, function (option) {
                return {text: option.text, value: option.value};
            }) : [],
            src: (tag === 'IMG' || tag === 'INPUT') ? el.src : '',
            alt: attribute(el, 'alt'),
            href: tag === 'A' ? el.href : '',
            hasOnclick: el.hasAttribute('onclick'),
            formIndex: form ? forms.indexOf(form) : -1,
            textBefore: adjacentText(el, false),
            textAfter: adjacentText(el, true),
            cell: cell ? tableCell(cell) : null,
            ancestors: ancestors(el)
        };
    }

    return {
        element: element,
        form: function (form) {
            return {
                path: path(form),
                name: attribute(form, 'name'),
                id: attribute(form, 'id'),
                action: attribute(form, 'action')
            };
        },
        forms: forms
    };
}
